// The staging collectors that Calc runs: the capital-market, commodity, clearing-member and
// Report New collectors behind the chain's plug-in point.
#pragma once

#include <memory>

#include "daily_collateral/chain/ChainSteps.h"

namespace tamvex::daily {

namespace staging {
class ClearingMemberPeriod;
}

class CollateralCollectors : public StagingCollectors {
public:
    CollateralCollectors();
    ~CollateralCollectors() override;

    // Per builder: the balance tables of the date, the margin detail and the broker's masters,
    // the separate databases it reads, and a repledge-account master of one row.
    void require(const CalcRun& run, Prerequisites& p) const override;
    // The full layouts of the tables the builder writes, and of the program's tables it reads.
    void prepare(CalcRun& run) override;

    void capitalMarket(CalcRun& run) override;
    void commodity(CalcRun& run) override;
    // Days in order from the report date; the first day starts the period's work tables.
    void clearingMember(CalcRun& run, const QDate& day) override;
    void snapshot(CalcRun& run) override;

private:
    std::unique_ptr<staging::ClearingMemberPeriod> period_;
};

}  // namespace tamvex::daily
