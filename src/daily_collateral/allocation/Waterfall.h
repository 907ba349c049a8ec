// The allocation templates every phase shares: the segment waterfall (fit, cover and rest
// passes), the greatest-requirement segment and the fallback to the first segment in which
// the client is registered active. Each works on one row; rows never affect each other.
#pragma once

#include "daily_collateral/allocation/Segments.h"

namespace tamvex::daily::allo {

// One row of a phase's table: what each segment still requires, the amount, what is left
// of it, and what each segment got (kUnset until a pass sets it).
struct PhaseRow {
    SegAmounts req = zeroAmounts();
    Money amount = 0;
    Money rem = 0;
    SegAmounts alloc = unsetAmounts();
};

// A row of `amount` with no allocation yet.
PhaseRow phaseRow(const SegAmounts& req, Money amount);

// How the cover pass takes a segment's requirement from a positive remainder.
enum class Cover {
    Whole,           // the whole requirement, the remainder may go below 0 (ledger balance)
    Capped,          // the smaller of requirement and remainder, every segment (early pay-in)
    CappedRequired,  // as Capped, only segments that require something (securities)
};

// Sets an allocation as its column stores it: FO_A to BCOM_A in paise, SLB_A unrounded.
void setAllocation(PhaseRow& row, Seg s, Money value);

// The segment of the greatest requirement; the first in the FO-first order on ties.
Seg greatestSegment(const SegAmounts& req);

// The three passes in order: fit (a positive remainder below a requirement goes whole to the
// first such segment of `order`), cover (by `cover`, in `order`), rest (a non-zero remainder
// is added to the `greatest` segment's allocation). The remainder ends at 0.
void runWaterfall(PhaseRow& row, const SegOrder& order, Cover cover, Seg greatest);

// Segments as bits (1 << Seg).
using SegMask = unsigned;

// A non-zero remainder goes whole to the first segment of the CM-first order in `active`.
// False when the row keeps its remainder (nothing left, or no such segment).
bool allocateToActive(PhaseRow& row, SegMask active);

// The sum of the nine amounts.
Money total(const SegAmounts& a);

}  // namespace tamvex::daily::allo
