#include "unpaid/UnpaidScreens.h"

#include "core/shell/MenuRegistry.h"

namespace tamvex {

void registerUnpaidScreens(MenuRegistry& registry)
{
    (void)registry;
}

}  // namespace tamvex
