#include "exchange_files/ExchangeFilesScreens.h"

#include "core/shell/MenuRegistry.h"
#include "exchange_files/limits/LimitMessageScreen.h"
#include "exchange_files/updown/UpDownScreen.h"

namespace tamvex {

void registerExchangeFilesScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(limits::kLimitMessageMenu), limits::openLimitMessage);
    registry.add(QString::fromLatin1(updown::kUpDownMenu), updown::openUpDown);
}

}  // namespace tamvex
