#include "turnover/TurnoverScreens.h"

#include "core/shell/MenuRegistry.h"

namespace tamvex {

void registerTurnoverScreens(MenuRegistry& registry)
{
    (void)registry;
}

}  // namespace tamvex
