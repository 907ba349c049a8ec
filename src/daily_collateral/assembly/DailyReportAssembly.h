// The report assembly of the daily collateral chain (ChainSteps.h): the capital-market report
// rows and their later stages, the commodity database's rows and the clearing member's rows.
#pragma once

#include "daily_collateral/chain/ChainSteps.h"

namespace tamvex::daily {

class DailyReportAssembly : public ReportAssembly {
public:
    void require(const CalcRun& run, Prerequisites& p) const override;
    void prepare(CalcRun& run) override;

    void reportRows(CalcRun& run) override;
    void allocatedRows(CalcRun& run) override;
    void nettedRows(CalcRun& run) override;
    void finalRows(CalcRun& run) override;
    void commodity(CalcRun& run) override;
    void clearingMember(CalcRun& run) override;
};

}  // namespace tamvex::daily
