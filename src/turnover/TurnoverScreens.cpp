#include "turnover/TurnoverScreens.h"

#include "core/shell/MenuRegistry.h"
#include "turnover/brokerage/BrokerageScreen.h"
#include "turnover/combined/TurnoverScreen.h"
#include "turnover/stpi/StpiScreen.h"

namespace tamvex {

void registerTurnoverScreens(MenuRegistry& registry)
{
    registry.add(QLatin1String(brokerage::kBrokerageMenu), brokerage::openBrokerageCalculation);
    registry.add(QString::fromLatin1(kStpiMenu), openStpi);
    registry.add(QString::fromLatin1(kCombineReportMenu), openTurnoverBrokCombined);
}

}  // namespace tamvex
