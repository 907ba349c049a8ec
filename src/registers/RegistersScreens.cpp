#include "registers/RegistersScreens.h"

#include "core/shell/MenuRegistry.h"

namespace tamvex {

void registerRegistersScreens(MenuRegistry& registry)
{
    // One line a screen: registry.add(menu key, opener).
    (void)registry;
}

}  // namespace tamvex
