// Each client's net balance and margin shortage of a date (EN_COLL_NETBAL): the margin of the
// date's raised latest margins, the value repledged on its behalf, its ledger and early pay-in
// balances, its pledged and unpaid securities, its clearing balance, and from them the
// requirement net of repledge, the deposit the allocation distributes and the shortage.
#pragma once

#include <QDate>

#include "core/valuation/HoldingValuation.h"
#include "daily_collateral/chain/CalcRun.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily {

struct NetBalanceOptions {
    QDate date;
    QDate rateDate;  // pledged, repledged and unpaid securities valued at this date's rates
    BalanceTable balanceTable = BalanceTable::Drcrcode;  // the clearing balance
    valuation::Haircut haircut = valuation::Haircut::RateVar;  // pledged and repledged securities
    bool clearWithEpi = false;  // "Clear Bal with EPI": NET_DEPO = CLR_BAL + EPI
};

// Replaces the date's rows of EN_COLL_NETBAL (one per client found in any source) in one
// statement, under the date's lock, inside the caller's transaction when there is one (its
// own otherwise). Makes sure of EN_COLL_NETBAL and LATEST_MARGIN. Returns the rows written.
qint64 calcNetBalance(Session& session, const NetBalanceOptions& options);

}  // namespace tamvex::daily
