// The segment allocation and shortfall netting as Calc runs them on the capital-market
// database: the requirements of the date, the allocation into EN_ALLO_ALL, and the day's and
// the peak's netting.
#pragma once

#include "daily_collateral/chain/ChainSteps.h"

namespace tamvex::daily {

class DailySegmentAllocation : public SegmentAllocation {
public:
    void require(const CalcRun& run, Prerequisites& p) const override;
    void prepare(CalcRun& run) override;
    void allocate(CalcRun& run) override;
    void netDay(CalcRun& run) override;
    void netPeak(CalcRun& run) override;
};

}  // namespace tamvex::daily
