#include "firms/FirmsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "firms/zarvo/collateral/CollateralScreens.h"
#include "firms/zarvo/deposit/DepositScreens.h"
#include "firms/zarvo/masters/MastersScreens.h"
#include "firms/qze/reco/RecoScreens.h"
#include "firms/qze/trial/TrialScreens.h"
#include "firms/qze/vouchers/VoucherScreen.h"
#include "firms/zarvo/allocation/AlloZrvScreen.h"
#include "firms/zarvo/rms/RmsExportScreen.h"
#include "firms/zarvo/stock/StockRepScreen.h"
#include "firms/zarvo/stock/StockZrvScreen.h"
#include "firms/qze/collateral/CollateralReportScreen.h"
#include "firms/qze/ledger/FinLedgerScreen.h"
#include "firms/qze/vallan/VallanScreen.h"
#include "firms/zarvo/conc/ConcScreens.h"
#include "firms/zarvo/reports/CrystalScreen.h"
#include "firms/zarvo/reports/DealMasterScreen.h"
#include "firms/zarvo/reports/DebitScreen.h"
#include "firms/zarvo/reports/RegisterScreens.h"
#include "firms/zarvo/charges/AdhocScreens.h"
#include "firms/zarvo/daily/DailyScreens.h"

namespace tamvex {

void registerFirmsScreens(MenuRegistry& registry)
{
    // Zarvo
    registry.add(QStringLiteral("plg_imp"), openZrvPledge);
    registry.add(QStringLiteral("dep_exp"), openDepositZrv);
    registry.add(QStringLiteral("per_mst"), openPerZrv);
    registry.add(QStringLiteral("Mar_pos"), openMarginZrv);
    registry.add(QString::fromLatin1(zarvo::stock::kStockZrvMenu), zarvo::stock::openStockZrv);
    registry.add(QString::fromLatin1(zarvo::stock::kStockRepMenu), zarvo::stock::openStockRep);
    registry.add(QString::fromLatin1(zarvo::allocation::kAlloZrvMenu), zarvo::allocation::openAlloZrv);
    registry.add(QString::fromLatin1(zarvo::rms::kRmsExportMenu), zarvo::rms::openRmsExport);
    registry.add(QLatin1String(kConcImpMenu), openConcImp);
    registry.add(QLatin1String(kDealMenu), openDeal);
    registry.add(QLatin1String(kCrystalMenu), openCrystalWeekly);
    registry.add(QLatin1String(kDebitMenu), openDebitZrv);
    registry.add(QLatin1String(kSebiMfMenu), openSebiMf);
    registry.add(QLatin1String(kVouZrvMenu), openVouZrv);
    registry.add(QStringLiteral("dl_act"), openDailyActivity);
    registry.add(QStringLiteral("navexport"), openNavExport);
    registry.add(QStringLiteral("ad_chrg"), openAdhocImp);

    // QZE
    registry.add(QString::fromLatin1(qze::trial::kTrialFundMenu), qze::trial::openTrialFund);
    registry.add(QString::fromLatin1(qze::trial::kTrialReportMenu), qze::trial::openTrialReport);
    registry.add(QString::fromLatin1(qze::vouchers::kVoucherMenu), qze::vouchers::openQzeVoucher);
    registry.add(QString::fromLatin1(qze::reco::kBranchRecoMenu), qze::reco::openBranchReco);
    registry.add(QString::fromLatin1(qze::reco::kBranchReco2Menu), qze::reco::openBranchReco2);
    registry.add(QString::fromLatin1(qze::reco::kInterestMenu), qze::reco::openInterestReport);
    registry.add(QString::fromLatin1(qze::vallan::kVallanMenu), qze::vallan::openVallan);
    registry.add(QString::fromLatin1(qze::collateral::kCollateralMenu), qze::collateral::openCollRep);
    registry.add(QString::fromLatin1(qze::ledger::kFinLedgerMenu), qze::ledger::openFinLgr);
}

}  // namespace tamvex
