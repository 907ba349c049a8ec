#include "registers/RegistersScreens.h"

#include "core/shell/MenuRegistry.h"
#include "registers/clients/ClientDetailScreen.h"
#include "registers/compliance/ComplianceLedgerScreen.h"
#include "registers/dispatch/DispatchScreen.h"
#include "registers/funding/ClientFundScreen.h"
#include "registers/funding_disclosure/FundingDisclosureScreen.h"
#include "registers/non_active/NonActiveScreen.h"
#include "registers/run_log/RunLogScreen.h"
#include "registers/security_register/SecurityRegisterScreen.h"
#include "registers/trade_check/TradeCheckScreen.h"
#include "registers/trades/LastTradingScreen.h"
#include "registers/transaction_details/TransactionDetailsScreen.h"
#include "registers/transactions/TransactionRegisterScreen.h"
#include "registers/turnover/TurnoverOneLakhScreen.h"
#include "registers/ucc/UccMatchScreen.h"

namespace tamvex {

void registerRegistersScreens(MenuRegistry& registry)
{
    registry.add(QLatin1String(registers::kClientDetailMenu), openClientDetailIns);
    registry.add(QLatin1String(kLastTradingMenu), openLastTrading);
    registry.add(QLatin1String(kUccMatchMenu), openUccMatch);
    registry.add(QLatin1String(kClientFundMenu), openClientFundReport);
    registry.add(QString::fromLatin1(registers::kTransactionDetailsMenu), registers::openTransactionDetails);
    registry.add(QString::fromLatin1(registers::kTradeCheckMenu), registers::openTradeCheckList);
    registry.add(QString::fromLatin1(registers::kNonActiveMenu), registers::openNonActiveClients);
    registry.add(QString::fromLatin1(kTrxnRegMenu), openTrxnRegFrm);
    registry.add(QString::fromLatin1(kTurnoverMenu), openTurnOver1LFrm);
    registry.add(QString::fromLatin1(kComplianceLedgerMenu), openComplianceLedger);
    registry.add(QString::fromLatin1(kDispatchMenu), openDispatch);
    registry.add(QString::fromLatin1(kSecurityRegisterMenu), openFrmSecurityReg);
    registry.add(QString::fromLatin1(registers::kFundingDisclosureMenu), registers::openFundingDisclosure);
    registry.add(QString::fromLatin1(registers::kRunLogMenu), registers::openRunLog);
}

}  // namespace tamvex
