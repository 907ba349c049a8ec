#include "app/ProgramScreens.h"

#include "balance_report/BalanceReportScreens.h"
#include "core/shell/MenuRegistry.h"
#include "daily_collateral/screens/DailyCollateralScreens.h"
#include "daily_margin/DailyMarginScreens.h"
#include "exchange_files/ExchangeFilesScreens.h"
#include "firms/FirmsScreens.h"
#include "gains/GainsScreens.h"
#include "gst/GstScreens.h"
#include "imports/ImportScreens.h"
#include "margin/MarginScreens.h"
#include "movement/MovementScreens.h"
#include "payin/PayinScreens.h"
#include "peak_margin/PeakMarginScreens.h"
#include "pledge/PledgeScreens.h"
#include "postings/PostingsScreens.h"
#include "registers/RegistersScreens.h"
#include "statements/StatementsScreens.h"
#include "stock/StockScreens.h"
#include "supervision/report/SupervisionScreens.h"
#include "transfers/TransfersScreens.h"
#include "turnover/TurnoverScreens.h"
#include "unpaid/UnpaidScreens.h"
#include "weekly/WeeklyScreens.h"
#include "weekly/exports/ExportReportsMenu.h"
#include "weekly/holding/HoldingExport.h"

namespace tamvex {

void registerProgramScreens(MenuRegistry& registry)
{
    registerDailyCollateralScreens(registry);
    registerImportScreens(registry);
    registerMarginScreens(registry);
    registerWeeklyScreens(registry);
    registerExportReportsScreens(registry);
    holding::registerHoldingStatementExport();
    registerSupervisionScreens(registry);
    registerBalanceReportScreens(registry);
    registerDailyMarginScreens(registry);
    registerPeakMarginScreens(registry);
    registerRegistersScreens(registry);
    registerTurnoverScreens(registry);
    registerGstScreens(registry);
    registerPledgeScreens(registry);
    registerStockScreens(registry);
    registerMovementScreens(registry);
    registerTransfersScreens(registry);
    registerPayinScreens(registry);
    registerUnpaidScreens(registry);
    registerPostingsScreens(registry);
    registerGainsScreens(registry);
    registerExchangeFilesScreens(registry);
    registerStatementsScreens(registry);
    registerFirmsScreens(registry);
}

}  // namespace tamvex
