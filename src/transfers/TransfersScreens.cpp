#include "transfers/TransfersScreens.h"

#include "core/shell/MenuRegistry.h"

namespace tamvex {

void registerTransfersScreens(MenuRegistry& registry)
{
    (void)registry;
}

}  // namespace tamvex
