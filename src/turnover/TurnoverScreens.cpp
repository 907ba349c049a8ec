#include "turnover/TurnoverScreens.h"

#include "core/shell/MenuRegistry.h"
#include "turnover/combined/TurnoverScreen.h"

namespace tamvex {

void registerTurnoverScreens(MenuRegistry& registry)
{
    (void)registry;
    registry.add(QString::fromLatin1(kCombineReportMenu), openTurnoverBrokCombined);
}

}  // namespace tamvex
