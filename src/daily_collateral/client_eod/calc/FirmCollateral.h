// The firm's own collateral of a date (ALLOCATION_COLL_PRO): the margins of the firm's own
// accounts from the raised latest margins, the securities repledged for them and the
// commodity-side pledges summed into one firm row beside the collateral master's cash and
// non-funded guarantee; each segment's margin covered first from the guarantee, then from
// the cash. What a segment's cash leaves (S_CASH_B) is what the clients may still use.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/valuation/HoldingValuation.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily {

struct FirmCollateralOptions {
    QDate date;
    QDate rateDate;           // repledged securities valued at this date's rates
    QStringList proClients;   // "PRO Client" codes as typed; empty: every code counts
    valuation::Haircut haircut = valuation::Haircut::RateVar;
    QString memberId;         // the firm row's CLIENTCD (station "N"'s member id, may be empty)
};

// Replaces the date's rows of ALLOCATION_COLL_PRO under the date's lock, inside the caller's
// transaction when there is one; makes sure of the tables it reads and writes. No row without a collateral master row of the date or when
// the firm's nine margins add up to 0. Returns the rows written (0 or 1).
qint64 allocateFirmCollateral(Session& session, const FirmCollateralOptions& options);

}  // namespace tamvex::daily
