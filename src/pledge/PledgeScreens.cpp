#include "pledge/PledgeScreens.h"

#include "core/shell/MenuRegistry.h"
#include "pledge/release/PLEDGE_RELEASE.h"
#include "pledge/statement/Stk_Pledge.h"
#include "pledge/valuation/FrmPledgeReport.h"

namespace tamvex {

void registerPledgeScreens(MenuRegistry& registry)
{
    registerStockPledgeScreen(registry);
    registerPledgeValuationScreen(registry);
    registerPledgeReleaseScreen(registry);
}

}  // namespace tamvex
