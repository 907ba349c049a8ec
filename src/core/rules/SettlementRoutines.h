// The settlement lock of the pay-in screens, the check of a depository instruction's
// execution date against a settlement's window, and the depository transaction numbers.
#pragma once

#include <QString>

namespace tamvex {

class Session;

// True, after showing "This settlement is Locked", when the settlement's period starts on
// or before PARAMETERS.SETT_LOCK_DATE and it is not PARAMETERS.UNLOCK_SETT. No PARAMETERS
// row, an empty lock date or a settlement that SETTFILE does not know: false, silently.
bool IsSettlementLocked(Session& session, const QString& settNo);

// True when the "dd-mm-yyyy" date lies from PERIODFROM to PAYINDATE of the settlement in
// SYSADM.SETTFILE; otherwise shows "Invalid Execution Date For The Given Settlement." and
// returns false. DbError when the text is no date.
bool IsValidExecutionDate(Session& session, const QString& dateText, const QString& settNo);

// The next value of the owner's DPTRXN sequence.
double NextDpTrxnNumber(Session& session);

}  // namespace tamvex
