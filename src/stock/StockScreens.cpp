#include "stock/StockScreens.h"

#include "core/shell/MenuRegistry.h"

namespace tamvex {

void registerStockScreens(MenuRegistry& registry)
{
    (void)registry;
}

}  // namespace tamvex
