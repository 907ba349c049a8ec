#include "gains/GainsScreens.h"

#include "core/shell/MenuRegistry.h"

namespace tamvex {

void registerGainsScreens(MenuRegistry& registry)
{
    (void)registry;
}

}  // namespace tamvex
