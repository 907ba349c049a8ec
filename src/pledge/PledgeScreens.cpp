#include "pledge/PledgeScreens.h"

#include "core/shell/MenuRegistry.h"
#include "pledge/entry/PledgeEntryScreen.h"

namespace tamvex {

void registerPledgeScreens(MenuRegistry& registry)
{
    registry.add(QLatin1String(kPledgeEntryMenu), openPledgeEntry);
}

}  // namespace tamvex
