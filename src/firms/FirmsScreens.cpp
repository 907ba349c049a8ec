#include "firms/FirmsScreens.h"

#include "core/shell/MenuRegistry.h"

namespace tamvex {

void registerFirmsScreens(MenuRegistry& registry)
{
    (void)registry;
    // Zarvo

    // QZE
}

}  // namespace tamvex
