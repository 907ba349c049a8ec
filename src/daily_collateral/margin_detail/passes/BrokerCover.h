// The broker's own accounts' uncovered requirement per segment, covered first from the
// broker's non-funded guarantee of the segment and what that leaves from its cash of the
// segment. Each segment stands alone.
#pragma once

#include "daily_collateral/margin_detail/passes/RunningAmounts.h"

namespace tamvex::daily::margin {

// The pairs of the broker's row (ALLOCATION_PRO) as the columns store them; a segment with
// nothing to cover keeps all four empty, one the guarantee covered keeps the cash pair empty.
struct BrokerCover {
    SegAmounts a{}, cashA{};  // guarantee given, guarantee left
    SegAmounts b{}, cashB{};  // cash given, cash left
};

// `uncovered`: NFO_D .. SLB_D; `guarantee`: the non-funded guarantees; `cash`: the segment
// cash (empty counts 0 in both).
BrokerCover coverBroker(const SegValues& uncovered, const SegAmounts& guarantee, const SegAmounts& cash);

}  // namespace tamvex::daily::margin
