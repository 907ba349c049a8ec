#include "movement/MovementScreens.h"

#include "core/shell/MenuRegistry.h"

namespace tamvex {

void registerMovementScreens(MenuRegistry& registry)
{
    (void)registry;
}

}  // namespace tamvex
