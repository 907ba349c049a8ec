#include "demo/postings/DemoAuctionPenalty.h"

#include "core/session/Settings.h"
#include "postings/auction/AuctionPenalty.h"

namespace tamvex {

void addAuctionPenaltySettings(Settings& settings)
{
    const QString key = QLatin1String(auction::kTradingMemberCodeKey);
    // PARA's NSETRDID of the demo firm.
    if (settings.value(key).isEmpty()) settings.setValue(key, QStringLiteral("12345"));
}

}  // namespace tamvex
