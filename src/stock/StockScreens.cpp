#include "stock/StockScreens.h"

#include "core/shell/MenuRegistry.h"
#include "stock/holding_difference/HoldingDifferenceScreen.h"
#include "stock/ledger/StockLedgerScreen.h"
#include "stock/reconciliation/StockReconciliationScreen.h"
#include "stock/statement/StockStatementScreen.h"
#include "stock/tm_stock/TmStockScreen.h"

namespace tamvex {

void registerStockScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(kTmStockMenu), &openTmStock);
    registry.add(QLatin1String(kStockLedgerMenu), openStockLedger);
    registry.add(QLatin1String(kStockStatementMenu), openStockStatement);
    registry.add(QLatin1String(kStockReconciliationMenu), openStockReconciliation);
    registry.add(QLatin1String(kHoldingDifferenceMenu), openHoldingDifference);
}

}  // namespace tamvex
