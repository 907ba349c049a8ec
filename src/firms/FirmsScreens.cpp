#include "firms/FirmsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "firms/qze/reco/RecoScreens.h"
#include "firms/qze/trial/TrialScreens.h"
#include "firms/qze/vouchers/VoucherScreen.h"

namespace tamvex {

void registerFirmsScreens(MenuRegistry& registry)
{
    (void)registry;
    // Zarvo

    // QZE
    registry.add(QString::fromLatin1(qze::trial::kTrialFundMenu), qze::trial::openTrialFund);
    registry.add(QString::fromLatin1(qze::trial::kTrialReportMenu), qze::trial::openTrialReport);
    registry.add(QString::fromLatin1(qze::vouchers::kVoucherMenu), qze::vouchers::openQzeVoucher);
    registry.add(QString::fromLatin1(qze::reco::kBranchRecoMenu), qze::reco::openBranchReco);
    registry.add(QString::fromLatin1(qze::reco::kBranchReco2Menu), qze::reco::openBranchReco2);
    registry.add(QString::fromLatin1(qze::reco::kInterestMenu), qze::reco::openInterestReport);
}

}  // namespace tamvex
