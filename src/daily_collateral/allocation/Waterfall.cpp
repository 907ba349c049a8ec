#include "daily_collateral/allocation/Waterfall.h"

#include <algorithm>

namespace tamvex::daily::allo {

PhaseRow phaseRow(const SegAmounts& req, Money amount)
{
    PhaseRow r;
    r.req = req;
    r.amount = r.rem = amount;
    return r;
}

void setAllocation(PhaseRow& row, Seg s, Money value) { row.alloc[s] = s == SLB ? value : toPaise(value); }

Seg greatestSegment(const SegAmounts& req)
{
    Seg best = kFoFirst[0];
    for (Seg s : kFoFirst)
        if (req[s] > req[best]) best = s;
    return best;
}

void runWaterfall(PhaseRow& row, const SegOrder& order, Cover cover, Seg greatest)
{
    for (Seg s : order) {
        if (row.rem > 0 && row.rem < row.req[s]) {
            setAllocation(row, s, row.rem);
            row.rem = 0;
        }
    }
    for (Seg s : order) {
        if (row.rem <= 0) continue;
        switch (cover) {
        case Cover::Whole:
            setAllocation(row, s, row.req[s]);
            row.rem -= row.req[s];
            break;
        case Cover::CappedRequired:
            if (row.req[s] <= 0) break;
            [[fallthrough]];
        case Cover::Capped: {
            const Money take = std::min(row.req[s], row.rem);
            setAllocation(row, s, take);
            row.rem -= take;
            break;
        }
        }
    }
    if (row.rem != 0) {
        setAllocation(row, greatest, orZero(row.alloc[greatest]) + row.rem);
        row.rem = 0;
    }
}

bool allocateToActive(PhaseRow& row, SegMask active)
{
    if (row.rem == 0) return false;
    for (Seg s : kCmFirst) {
        if (active & (1u << s)) {
            setAllocation(row, s, row.rem);
            row.rem = 0;
            return true;
        }
    }
    return false;
}

Money total(const SegAmounts& a)
{
    Money sum = 0;
    for (Money m : a) sum += m;
    return sum;
}

}  // namespace tamvex::daily::allo
