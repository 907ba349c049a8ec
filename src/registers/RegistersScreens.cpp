#include "registers/RegistersScreens.h"

#include "core/shell/MenuRegistry.h"
#include "registers/clients/ClientDetailScreen.h"
#include "registers/trades/LastTradingScreen.h"
#include "registers/ucc/UccMatchScreen.h"

namespace tamvex {

void registerRegistersScreens(MenuRegistry& registry)
{
    // One line a screen: registry.add(menu key, opener).
    (void)registry;
    registry.add(QLatin1String(registers::kClientDetailMenu), openClientDetailIns);
    registry.add(QLatin1String(kLastTradingMenu), openLastTrading);
    registry.add(QLatin1String(kUccMatchMenu), openUccMatch);
}

}  // namespace tamvex
