#include "exchange_files/ExchangeFilesScreens.h"

#include "core/shell/MenuRegistry.h"
#include "exchange_files/dc/BgFileScreen.h"

namespace tamvex {

void registerExchangeFilesScreens(MenuRegistry& registry)
{
    (void)registry;
    registry.add(QString::fromLatin1(kBgFilesMenu), openBgFile);
}

}  // namespace tamvex
