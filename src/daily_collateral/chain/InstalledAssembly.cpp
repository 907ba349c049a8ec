// The report assembly that Calc runs.
#include "daily_collateral/chain/ChainSteps.h"

namespace tamvex::daily {

std::unique_ptr<ReportAssembly> makeReportAssembly() { return std::make_unique<ReportAssembly>(); }

}  // namespace tamvex::daily
