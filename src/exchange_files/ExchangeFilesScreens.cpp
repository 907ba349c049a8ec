#include "exchange_files/ExchangeFilesScreens.h"

#include "core/shell/MenuRegistry.h"
#include "exchange_files/bank/BankTransferScreen.h"
#include "exchange_files/clearing/ClearingScreen.h"
#include "exchange_files/dc/BgFileScreen.h"
#include "exchange_files/limits/LimitMessageScreen.h"
#include "exchange_files/mcx/NmassComScreen.h"
#include "exchange_files/ncdex/NcdexTradeScreen.h"
#include "exchange_files/updown/UpDownScreen.h"

namespace tamvex {

void registerExchangeFilesScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(kBgFilesMenu), openBgFile);
    registry.add(QLatin1String(clearing::kFoMenu), clearing::openClReport);
    registry.add(QLatin1String(clearing::kCurrencyMenu), clearing::openClRepCurr);
    registry.add(QString::fromLatin1(kBankTransferMenu), openBankTransferImport);
    registry.add(QString::fromLatin1(kNcdexTradeMenu), openNcdexTradeImport);
    registry.add(QString::fromLatin1(limits::kLimitMessageMenu), limits::openLimitMessage);
    registry.add(QString::fromLatin1(updown::kUpDownMenu), updown::openUpDown);
    registry.add(QString::fromLatin1(mcx::kNmassComMenu), mcx::openNmassCom);
}

}  // namespace tamvex
