#include "exchange_files/ExchangeFilesScreens.h"

#include "core/shell/MenuRegistry.h"
#include "exchange_files/bank/BankTransferScreen.h"
#include "exchange_files/ncdex/NcdexTradeScreen.h"

namespace tamvex {

void registerExchangeFilesScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(kBankTransferMenu), openBankTransferImport);
    registry.add(QString::fromLatin1(kNcdexTradeMenu), openNcdexTradeImport);
}

}  // namespace tamvex
