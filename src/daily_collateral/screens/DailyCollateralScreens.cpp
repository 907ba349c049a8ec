#include "daily_collateral/screens/DailyCollateralScreens.h"

#include <QString>

#include "core/shell/MenuRegistry.h"
#include "daily_collateral/client_eod/ClientEodScreen.h"
#include "daily_collateral/client_eod/latest_margin/LatestMarginScreen.h"
#include "daily_collateral/screens/ReportScreen.h"

namespace tamvex {

void registerDailyCollateralScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(daily::kDailyReportMenu), daily::openReportDaily);
    registry.add(QString::fromLatin1(daily::kDailyReport65Menu), daily::openReportDailyN);
    registry.add(QString::fromLatin1(daily::kClientEodMenu), daily::openClientEod);
    registry.add(QString::fromLatin1(daily::kLatestMarginMenu), [](Session& session, QWidget* parent) {
        return daily::openLatestMargin(session, QString::fromLatin1(daily::kLatestMarginMenu), parent);
    });
}

}  // namespace tamvex
