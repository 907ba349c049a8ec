#include "pledge/PledgeScreens.h"

#include "core/shell/MenuRegistry.h"

namespace tamvex {

void registerPledgeScreens(MenuRegistry& registry)
{
    (void)registry;
}

}  // namespace tamvex
