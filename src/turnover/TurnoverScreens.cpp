#include "turnover/TurnoverScreens.h"

#include "core/shell/MenuRegistry.h"
#include "turnover/stpi/StpiScreen.h"

namespace tamvex {

void registerTurnoverScreens(MenuRegistry& registry)
{
    (void)registry;
    registry.add(QString::fromLatin1(kStpiMenu), openStpi);
}

}  // namespace tamvex
