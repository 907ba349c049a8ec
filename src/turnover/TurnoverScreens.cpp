#include "turnover/TurnoverScreens.h"

#include "core/shell/MenuRegistry.h"
#include "turnover/brokerage/BrokerageScreen.h"

namespace tamvex {

void registerTurnoverScreens(MenuRegistry& registry)
{
    (void)registry;
    registry.add(QLatin1String(brokerage::kBrokerageMenu), brokerage::openBrokerageCalculation);
}

}  // namespace tamvex
