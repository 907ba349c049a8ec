// What the pay-in allocation, posting and deletion share: the firm rules picked by the
// company name, the ledger table in use, the lock that keeps two workstations from working
// on one settlement's BENPAYIN rows at once, and the fields a refusal sends the focus to.
#pragma once

#include <QString>

#include "core/rules/Postings.h"

namespace tamvex {

class RowReplace;
class Session;

namespace payin_post {

// The box a refusal puts the focus on.
enum class PayinField { None, SettNo, ExecDate, BenCode, RefNo };

// Firms whose Auto Allocate and demat ledger update need a Ben Code.
bool firmNeedsBenCode(const Session& session);
// "Ben Code is required." (default title) when the firm needs one and `benCode` is blank.
bool refuseMissingBenCode(Session& session, const QString& benCode);

// The securities ledger the screen works on: DEMATLGR_CUSA when "Dematlgr_Cusa" is ticked.
postings::MovementTable ledgerTable(bool cusa);

// Locks the settlement's BENPAYIN rows for the caller's transaction (waits, then gives up
// after the lock timeout, as every replace does). `what` names the run in the wait message.
void lockSettlement(Session& session, RowReplace& replace, const QString& settNo);

// DEMAT_NEW of PARA not "N" (an empty value counts as "N").
bool readDematNew(Session& session);

}  // namespace payin_post
}  // namespace tamvex
