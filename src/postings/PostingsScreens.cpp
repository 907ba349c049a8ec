#include "postings/PostingsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "postings/auction/AuctionPenaltyScreen.h"
#include "postings/auction_rate/AuctionRateScreen.h"
#include "postings/early_payin/EarlyPayinScreen.h"
#include "postings/early_payin/EarlyPayinSettings.h"
#include "postings/liquidbees/LiquidBeesScreen.h"
#include "postings/margin_response/VouFundScreen.h"
#include "postings/masters/ChargeSlabScreen.h"
#include "postings/masters/ChargeSlabs.h"
#include "postings/masters/StampMaster.h"
#include "postings/masters/StampMasterScreen.h"
#include "postings/payout/PayoutScreen.h"
#include "postings/quarterly/QuarterlyScreen.h"
#include "postings/quarterly/QuarterlySettlement.h"
#include "postings/share_allocation/ShareAllocationScreen.h"
#include "postings/stamp_duty/StampDutyPosting.h"
#include "postings/stamp_duty/StampPostScreen.h"
#include "postings/t5_range/T5DebitCalcScreen.h"
#include "postings/tds/TdsScreens.h"
#include "postings/voucher_correction/VouReverseScreen.h"

namespace tamvex {

void registerPostingsScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(auction::kAuctionPenaltyMenu), auction::openAuctionPenalty);
    registry.add(QString::fromLatin1(stamp::kStampPostMenu), stamp::openStampPost);
    registry.add(QLatin1String(liquidbees::kLiquidBeesMenu), liquidbees::openLiquidBeesPost);
    registry.add(QLatin1String(masters::kChargeSlabMenu), masters::openPledgeTxnMst);
    registry.add(QLatin1String(masters::kStampMasterMenu), masters::openSMaster);
    registry.add(QString::fromLatin1(kTdsEntryMenu), openTdsBankPay);
    registry.add(QString::fromLatin1(kVouReverseMenu), openVouReverse);
    registry.add(QString::fromLatin1(kT5DebitCalcMenu), openT5DebitCalc);
    registry.add(QString::fromLatin1(kPayoutVoucherMenu), openVouPost);
    registry.add(QString::fromLatin1(quarterly::kQuarterlyMenu), quarterly::openQuatSett);
    registry.add(QString::fromLatin1(kVouFundMenu), openVouFund);
    registry.add(QString::fromLatin1(shalo::kShareAllocationMenu), openShareAlloVandu);
    registry.add(QString::fromLatin1(early_payin::kEarlyPayinMenu), early_payin::openEarlyPayin);
    registry.add(QLatin1String(auction_rate::kAuctionRateMenu), openAucRate);
}

}  // namespace tamvex
