// One "Calc" of the margin detail for a business date: the broker's own accounts covered from
// its non-funded guarantee and cash (ALLOCATION_PRO), then every client staged and its deposit
// placed against the broker's running segment cash (ALLOCATION_MRG), what is left placed with
// the bank and the segments in ALLOCATION_SEQ order (ALLOCATION_MRG_1), and each placement
// split into fixed-deposit, funded-guarantee and cash shares (ALLOCATION_MRG_2).
//
// The inputs are read once, every pass runs in memory, the date's rows of the four tables are
// replaced in bulk, all in one transaction: a run that fails (DbError, LockTimeout) leaves the
// date's earlier rows as they were.
#pragma once

#include <QtGlobal>

namespace tamvex {
class Session;
}

namespace tamvex::daily {

struct MarginDetailOptions;

// Rows written per table.
struct MarginDetailCounts {
    qint64 pro = 0;        // ALLOCATION_PRO: the broker's row (0 or 1)
    qint64 staged = 0;     // ALLOCATION_MRG: staged clients with their first pass
    qint64 remaining = 0;  // ALLOCATION_MRG_1: deposits left after the first pass
    qint64 split = 0;      // ALLOCATION_MRG_2: placements split into FD, guarantee and cash
};

// Needs a valid business date (the screen checks it) and ALLOCATION_SEQ, which the screen's load
// makes with its default rows; makes sure of the other tables it reads and writes. Rewrites
// UCC_CODE.ACTIVE_COUNT of the date's active registrations.
MarginDetailCounts runMarginDetailCalc(Session& session, const MarginDetailOptions& options);

}  // namespace tamvex::daily
