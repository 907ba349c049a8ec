// The segment allocation and netting that Calc runs.
#include "daily_collateral/allocation/SegmentAllocationStep.h"
#include "daily_collateral/chain/ChainSteps.h"

namespace tamvex::daily {

std::unique_ptr<SegmentAllocation> makeSegmentAllocation() { return std::make_unique<DailySegmentAllocation>(); }

}  // namespace tamvex::daily
