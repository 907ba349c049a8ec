// The clients' part of the client end of day's "Calc" for a date (mar_calc; MAR_calc_COM on the
// commodity database): each client's margin per segment, early pay-in, repledged and commodity
// collateral, net deposit and clearing balance collected beside the firm's open segment cash
// and bank balance into ALLOCATION_COLL_MRG, its deposit placed in the first pass, then the
// second pass (calc2), the fixed-deposit and guarantee split (calc4) and the firm's unallocated
// cash (calcFinal).
//
// The collection and the first pass are the margin detail's (stageClients with
// StagingRun::ClientEod, runFirstPass): the end of day's rules differ only in the sources and in
// keeping every requirement whole, as stageClients says.
#pragma once

#include <QtGlobal>

namespace tamvex {
class Session;
}

namespace tamvex::daily {

struct MarginDetailOptions;

// Rows written per table.
struct ClientAllocationCounts {
    qint64 staged = 0;       // ALLOCATION_COLL_MRG
    qint64 remaining = 0;    // ALLOCATION_COLL_MRG_1
    qint64 split = 0;        // ALLOCATION_COLL_MRG_2
    qint64 unallocated = 0;  // ALLOCATION_COLL_PRO_1 (1)
};

// The tables marCalc reads and writes, created or completed when missing; called before the
// run's transaction.
void ensureMarCalcTables(Session& session);

// options: businessDate the run date, rateDate the rate date, proClients the "PRO Client" codes
// as typed, balanceTable and haircut as the screen chose them at load, commodity the database.
// Runs inside the caller's transaction (commits nothing): replaces the date's rows of
// ALLOCATION_COLL_MRG, _MRG_1 and _MRG_2 (and, in calcFinal, ALLOCATION_COLL_PRO_1) under the
// date's key lock. Reads ALLOCATION_COLL_PRO and, on the capital-market database,
// EN_COLL_NETBAL as the run's earlier steps left them. DbError, LockTimeout.
ClientAllocationCounts marCalc(Session& session, const MarginDetailOptions& options);

}  // namespace tamvex::daily
