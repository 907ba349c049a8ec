#include "supervision/report/SupervisionScreens.h"

#include "core/shell/MenuRegistry.h"
#include "supervision/report/lists/EnhSupRecord.h"
#include "supervision/report/lists/MismatchScreen.h"
#include "supervision/report/masters/AcHeadDetail.h"
#include "supervision/report/masters/EnhSuper.h"
#include "supervision/report/masters/ParameterScreen.h"
#include "supervision/report/statement/SupervisionReportScreen.h"

namespace tamvex {

void registerSupervisionScreens(MenuRegistry& registry)
{
    registry.add(QLatin1String(kSupervisionReportMenu), openSupervisionReport);
    registry.add(QLatin1String(kHistoryMenu), openEnhSupRecord);
    registry.add(QLatin1String(kMismatchMenu), openMismatch);
    registry.add(QLatin1String(kCollateralMenu), openCollateralDeposit);
    registry.add(QLatin1String(kParameterMenu), openParameters);
    registry.add(QLatin1String(kGroupingMenu), openAcHeadDetail);
}

}  // namespace tamvex
