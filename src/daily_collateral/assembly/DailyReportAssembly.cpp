#include "daily_collateral/assembly/DailyReportAssembly.h"

#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/ParaOptions.h"
#include "core/session/Session.h"
#include "daily_collateral/assembly/AssemblyNeeds.h"
#include "daily_collateral/assembly/CapitalMarketRows.h"
#include "daily_collateral/assembly/CapitalMarketStages.h"
#include "daily_collateral/assembly/ClearingMemberRows.h"
#include "daily_collateral/assembly/CommodityRows.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/tables/ReportTables.h"

namespace tamvex::daily {

void DailyReportAssembly::require(const CalcRun& run, Prerequisites& p) const
{
    assembly::requireAssemblyInputs(run, p);
}

void DailyReportAssembly::prepare(CalcRun& run)
{
    Session& s = run.session;
    ensureParaOptions(s);
    ensureTable(s, kStockApproved);
    ensureTable(s, kEnOptMtm);
}

void DailyReportAssembly::reportRows(CalcRun& run) { assembly::buildCapitalMarketReportRows(run); }
void DailyReportAssembly::allocatedRows(CalcRun& run) { assembly::buildAllocatedRows(run); }
void DailyReportAssembly::nettedRows(CalcRun& run) { assembly::buildNettedRows(run); }
void DailyReportAssembly::finalRows(CalcRun& run) { assembly::buildFinalRows(run); }
void DailyReportAssembly::commodity(CalcRun& run) { assembly::buildCommodityReportRows(run); }
void DailyReportAssembly::clearingMember(CalcRun& run) { assembly::buildClearingMemberReportRows(run); }

}  // namespace tamvex::daily
