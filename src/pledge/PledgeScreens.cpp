#include "pledge/PledgeScreens.h"

#include "core/shell/MenuRegistry.h"
#include "pledge/entry/PledgeEntryScreen.h"
#include "pledge/release/PLEDGE_RELEASE.h"
#include "pledge/statement/Stk_Pledge.h"
#include "pledge/valuation/FrmPledgeReport.h"

namespace tamvex {

void registerPledgeScreens(MenuRegistry& registry)
{
    registry.add(QLatin1String(kPledgeEntryMenu), openPledgeEntry);
    registerStockPledgeScreen(registry);
    registerPledgeValuationScreen(registry);
    registerPledgeReleaseScreen(registry);
}

}  // namespace tamvex
