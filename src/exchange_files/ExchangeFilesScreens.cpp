#include "exchange_files/ExchangeFilesScreens.h"

#include "core/shell/MenuRegistry.h"

namespace tamvex {

void registerExchangeFilesScreens(MenuRegistry& registry)
{
    (void)registry;
}

}  // namespace tamvex
