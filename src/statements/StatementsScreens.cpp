#include "statements/StatementsScreens.h"

#include "core/shell/MenuRegistry.h"

namespace tamvex {

void registerStatementsScreens(MenuRegistry& registry)
{
    (void)registry;
}

}  // namespace tamvex
