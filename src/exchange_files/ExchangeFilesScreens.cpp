#include "exchange_files/ExchangeFilesScreens.h"

#include "core/shell/MenuRegistry.h"
#include "exchange_files/mcx/NmassComScreen.h"

namespace tamvex {

void registerExchangeFilesScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(mcx::kNmassComMenu), mcx::openNmassCom);
}

}  // namespace tamvex
