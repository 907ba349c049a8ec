#include "postings/PostingsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "postings/auction/AuctionPenaltyScreen.h"
#include "postings/stamp_duty/StampDutyPosting.h"
#include "postings/stamp_duty/StampPostScreen.h"

namespace tamvex {

void registerPostingsScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(auction::kAuctionPenaltyMenu), auction::openAuctionPenalty);
    registry.add(QString::fromLatin1(stamp::kStampPostMenu), stamp::openStampPost);
}

}  // namespace tamvex
