#include "firms/FirmsScreens.h"

#include <utility>

#include "core/shell/MenuRegistry.h"
#include "firms/qze/collateral/CollateralReportScreen.h"
#include "firms/qze/ledger/FinLedgerScreen.h"
#include "firms/qze/reco/RecoScreens.h"
#include "firms/qze/trial/TrialScreens.h"
#include "firms/qze/vallan/VallanScreen.h"
#include "firms/qze/vouchers/VoucherScreen.h"
#include "firms/zarvo/allocation/AlloZrvScreen.h"
#include "firms/zarvo/charges/AdhocScreens.h"
#include "firms/zarvo/collateral/CollateralScreens.h"
#include "firms/zarvo/conc/ConcScreens.h"
#include "firms/zarvo/daily/DailyScreens.h"
#include "firms/zarvo/deposit/DepositScreens.h"
#include "firms/zarvo/masters/MastersScreens.h"
#include "firms/zarvo/reports/CrystalScreen.h"
#include "firms/zarvo/reports/DealMasterScreen.h"
#include "firms/zarvo/reports/DebitScreen.h"
#include "firms/zarvo/reports/RegisterScreens.h"
#include "firms/zarvo/rms/RmsExportScreen.h"
#include "firms/zarvo/stock/StockRepScreen.h"
#include "firms/zarvo/stock/StockZrvScreen.h"

namespace tamvex {

void registerFirmsScreens(MenuRegistry& registry)
{
    const std::pair<const char*, ScreenFactory> screens[] = {
        // Zarvo
        {"plg_imp", openZrvPledge},
        {"dep_exp", openDepositZrv},
        {"per_mst", openPerZrv},
        {"Mar_pos", openMarginZrv},
        {zarvo::stock::kStockZrvMenu, zarvo::stock::openStockZrv},
        {zarvo::stock::kStockRepMenu, zarvo::stock::openStockRep},
        {zarvo::allocation::kAlloZrvMenu, zarvo::allocation::openAlloZrv},
        {zarvo::rms::kRmsExportMenu, zarvo::rms::openRmsExport},
        {kConcImpMenu, openConcImp},
        {kDealMenu, openDeal},
        {kCrystalMenu, openCrystalWeekly},
        {kDebitMenu, openDebitZrv},
        {kSebiMfMenu, openSebiMf},
        {kVouZrvMenu, openVouZrv},
        {"dl_act", openDailyActivity},
        {"navexport", openNavExport},
        {"ad_chrg", openAdhocImp},
        // QZE
        {qze::trial::kTrialFundMenu, qze::trial::openTrialFund},
        {qze::trial::kTrialReportMenu, qze::trial::openTrialReport},
        {qze::vouchers::kVoucherMenu, qze::vouchers::openQzeVoucher},
        {qze::reco::kBranchRecoMenu, qze::reco::openBranchReco},
        {qze::reco::kBranchReco2Menu, qze::reco::openBranchReco2},
        {qze::reco::kInterestMenu, qze::reco::openInterestReport},
        {qze::vallan::kVallanMenu, qze::vallan::openVallan},
        {qze::collateral::kCollateralMenu, qze::collateral::openCollRep},
        {qze::ledger::kFinLedgerMenu, qze::ledger::openFinLgr},
    };
    for (const auto& [menuKey, open] : screens) registry.add(QString::fromLatin1(menuKey), open);
}

}  // namespace tamvex
