#include "payin/PayinScreens.h"

#include "core/shell/MenuRegistry.h"

namespace tamvex {

void registerPayinScreens(MenuRegistry& registry)
{
    (void)registry;
}

}  // namespace tamvex
