#include "registers/RegistersScreens.h"

#include "core/shell/MenuRegistry.h"
#include "registers/clients/ClientDetailScreen.h"

namespace tamvex {

void registerRegistersScreens(MenuRegistry& registry)
{
    // One line a screen: registry.add(menu key, opener).
    (void)registry;
    registry.add(QLatin1String(registers::kClientDetailMenu), openClientDetailIns);
}

}  // namespace tamvex
