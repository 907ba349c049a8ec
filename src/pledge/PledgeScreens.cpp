#include "pledge/PledgeScreens.h"

#include "core/shell/MenuRegistry.h"
#include "pledge/entry/PledgeEntryScreen.h"
#include "pledge/release/PledgeReleaseScreen.h"
#include "pledge/statement/StockPledgeScreen.h"
#include "pledge/valuation/PledgeValuationScreen.h"

namespace tamvex {

void registerPledgeScreens(MenuRegistry& registry)
{
    registry.add(QLatin1String(kPledgeEntryMenu), openPledgeEntry);
    registerStockPledgeScreen(registry);
    registerPledgeValuationScreen(registry);
    registerPledgeReleaseScreen(registry);
}

}  // namespace tamvex
