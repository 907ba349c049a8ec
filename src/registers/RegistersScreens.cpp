#include "registers/RegistersScreens.h"

#include "core/shell/MenuRegistry.h"
#include "registers/clients/ClientDetailScreen.h"
#include "registers/funding/ClientFundScreen.h"
#include "registers/non_active/NonActiveScreen.h"
#include "registers/trade_check/TradeCheckScreen.h"
#include "registers/trades/LastTradingScreen.h"
#include "registers/transaction_details/TransactionDetailsScreen.h"
#include "registers/ucc/UccMatchScreen.h"

namespace tamvex {

void registerRegistersScreens(MenuRegistry& registry)
{
    // One line a screen: registry.add(menu key, opener).
    (void)registry;
    registry.add(QLatin1String(registers::kClientDetailMenu), openClientDetailIns);
    registry.add(QLatin1String(kLastTradingMenu), openLastTrading);
    registry.add(QLatin1String(kUccMatchMenu), openUccMatch);
    registry.add(QLatin1String(kClientFundMenu), openClientFundReport);
    registry.add(QString::fromLatin1(registers::kTransactionDetailsMenu), registers::openTransactionDetails);
    registry.add(QString::fromLatin1(registers::kTradeCheckMenu), registers::openTradeCheckList);
    registry.add(QString::fromLatin1(registers::kNonActiveMenu), registers::openNonActiveClients);
}

}  // namespace tamvex
