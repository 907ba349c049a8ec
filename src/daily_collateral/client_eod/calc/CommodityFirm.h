// The firm's own row of the client end of day on the commodity database (COM_Pro): the firm's
// accounts' latest margins before the increment (LATEST_MARGIN.MARGIN), their commodity stock
// pledges and the securities repledged for them in the commodity ledger (DEMATLGR_COMM, the
// party of the trading code, the owner's rates with RATE_VAR), summed into one row beside the
// collateral master's cash and non-funded guarantee. Each segment's requirement less its
// repledged value (MCX: also less the stock pledges) is covered from the guarantee, then from
// the cash, as the capital-market firm row's is (allocateFirmCollateral).
#pragma once

#include <QDate>
#include <QStringList>

namespace tamvex {
class Session;
}

namespace tamvex::daily {

// `rateDate`: the rate date the screen looked up; `proClients`: the "PRO Client" codes as
// typed (empty: every code counts; set: only their margins and stock pledges, and only ledger
// rows whose trading code is a PROID of SELFCC). The row's code is the MCX trading member id.
// Sets gComDbUser to the schema owner. Replaces the date's rows of ALLOCATION_COLL_PRO under
// the date's key lock inside the caller's transaction; no row without a collateral master row
// of the date or when the firm's nine margins add up to 0. Returns the rows written (0 or 1).
qint64 comPro(Session& session, const QDate& date, const QDate& rateDate, const QStringList& proClients);

}  // namespace tamvex::daily
