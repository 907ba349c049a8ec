#include "daily_collateral/screens/DailyCollateralScreens.h"

#include "core/shell/MenuRegistry.h"
#include "daily_collateral/client_eod/ClientEodScreen.h"
#include "daily_collateral/screens/ReportScreen.h"

namespace tamvex {

void registerDailyCollateralScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(daily::kDailyReportMenu), daily::openReportDaily);
    registry.add(QString::fromLatin1(daily::kDailyReport65Menu), daily::openReportDailyN);
    registry.add(QString::fromLatin1(daily::kClientEodMenu), daily::openClientEod);
}

}  // namespace tamvex
