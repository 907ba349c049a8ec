#include "stock/StockScreens.h"

#include "core/shell/MenuRegistry.h"
#include "stock/tm_stock/TmStockScreen.h"

namespace tamvex {

void registerStockScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(kTmStockMenu), &openTmStock);
}

}  // namespace tamvex
