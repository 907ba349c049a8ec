// The segment allocation of a report date: every client's ledger balance, peak balance,
// early pay-in credit, unpaid and retained securities spread over the nine segments against
// the uncovered requirements of ALLO_MRG, and summed into EN_ALLO_ALL for the report
// assembly. The inputs are read once, every phase is worked out in memory, and the date's
// rows of the working tables and of EN_ALLO_ALL are replaced in bulk, in one transaction
// (a savepoint inside the caller's).
#pragma once

#include "daily_collateral/allocation/AllocationInputs.h"

namespace tamvex::daily::allo {

// Rows written per table.
struct AllocationCounts {
    qint64 bal = 0, bal1 = 0, peak = 0, epi = 0, epi1 = 0, cusa = 0, cusa1 = 0, rplg = 0, rplg1 = 0, summary = 0;
};

// Needs the tables of AllocationTables.h (made sure of beforehand) and ALLO_MRG filled for
// the date. DbError on failure, with the date's earlier rows kept.
AllocationCounts allocateSegments(Session& session, const AllocationOptions& options);

}  // namespace tamvex::daily::allo
