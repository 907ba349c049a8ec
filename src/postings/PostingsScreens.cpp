#include "postings/PostingsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "postings/auction/AuctionPenaltyScreen.h"
#include "postings/auction_rate/AuctionRateScreen.h"
#include "postings/stamp_duty/StampDutyPosting.h"
#include "postings/stamp_duty/StampPostScreen.h"
#include "postings/liquidbees/LiquidBeesScreen.h"
#include "postings/masters/ChargeSlabScreen.h"
#include "postings/masters/ChargeSlabs.h"
#include "postings/masters/StampMaster.h"
#include "postings/masters/StampMasterScreen.h"
#include "postings/tds/TdsScreens.h"

namespace tamvex {

void registerPostingsScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(auction::kAuctionPenaltyMenu), auction::openAuctionPenalty);
    registry.add(QString::fromLatin1(stamp::kStampPostMenu), stamp::openStampPost);
    registry.add(QLatin1String(liquidbees::kLiquidBeesMenu), liquidbees::openLiquidBeesPost);
    registry.add(QLatin1String(masters::kChargeSlabMenu), masters::openPledgeTxnMst);
    registry.add(QLatin1String(masters::kStampMasterMenu), masters::openSMaster);
    registry.add(QString::fromLatin1(kTdsEntryMenu), openTdsBankPay);
    registry.add(QLatin1String(auction_rate::kAuctionRateMenu), openAucRate);
}

}  // namespace tamvex
