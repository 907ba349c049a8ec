#include "firms/FirmsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "firms/zarvo/collateral/CollateralScreens.h"
#include "firms/zarvo/deposit/DepositScreens.h"
#include "firms/zarvo/masters/MastersScreens.h"
#include "firms/qze/reco/RecoScreens.h"
#include "firms/qze/trial/TrialScreens.h"
#include "firms/qze/vouchers/VoucherScreen.h"

namespace tamvex {

void registerFirmsScreens(MenuRegistry& registry)
{
    // Zarvo
    registry.add(QStringLiteral("plg_imp"), openZrvPledge);
    registry.add(QStringLiteral("dep_exp"), openDepositZrv);
    registry.add(QStringLiteral("per_mst"), openPerZrv);
    registry.add(QStringLiteral("Mar_pos"), openMarginZrv);

    // QZE
    registry.add(QString::fromLatin1(qze::trial::kTrialFundMenu), qze::trial::openTrialFund);
    registry.add(QString::fromLatin1(qze::trial::kTrialReportMenu), qze::trial::openTrialReport);
    registry.add(QString::fromLatin1(qze::vouchers::kVoucherMenu), qze::vouchers::openQzeVoucher);
    registry.add(QString::fromLatin1(qze::reco::kBranchRecoMenu), qze::reco::openBranchReco);
    registry.add(QString::fromLatin1(qze::reco::kBranchReco2Menu), qze::reco::openBranchReco2);
    registry.add(QString::fromLatin1(qze::reco::kInterestMenu), qze::reco::openInterestReport);
}

}  // namespace tamvex
