#include "postings/PostingsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "postings/liquidbees/LiquidBeesScreen.h"

namespace tamvex {

void registerPostingsScreens(MenuRegistry& registry)
{
    registry.add(QLatin1String(liquidbees::kLiquidBeesMenu), liquidbees::openLiquidBeesPost);
}

}  // namespace tamvex
