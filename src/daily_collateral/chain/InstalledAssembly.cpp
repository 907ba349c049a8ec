// The report assembly that Calc runs.
#include "daily_collateral/assembly/DailyReportAssembly.h"

namespace tamvex::daily {

std::unique_ptr<ReportAssembly> makeReportAssembly() { return std::make_unique<DailyReportAssembly>(); }

}  // namespace tamvex::daily
