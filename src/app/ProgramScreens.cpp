#include "app/ProgramScreens.h"

#include "core/shell/MenuRegistry.h"
#include "daily_collateral/screens/DailyCollateralScreens.h"
#include "imports/ImportScreens.h"
#include "margin/MarginScreens.h"
#include "supervision/report/SupervisionScreens.h"
#include "weekly/WeeklyScreens.h"
#include "weekly/exports/ExportReportsMenu.h"
#include "weekly/holding/HoldingExport.h"

namespace tamvex {

void registerProgramScreens(MenuRegistry& registry)
{
    registerDailyCollateralScreens(registry);
    registerImportScreens(registry);
    registerMarginScreens(registry);
    registerWeeklyScreens(registry);
    registerExportReportsScreens(registry);
    holding::registerHoldingStatementExport();
    registerSupervisionScreens(registry);
}

}  // namespace tamvex
