// The collateral master ("MASTER" of the client collateral end of day): the firm's own
// collateral per date in CASH_ALLOCATE_COLL, kept through the broker's cash entry functions
// (BrokerMasters.h with cashAllocateColl()), and the margin increment percentage of PARA.
#pragma once

#include <QString>
#include <optional>

namespace tamvex {
class Session;
}

namespace tamvex::daily {

// Creates CASH_ALLOCATE_COLL when missing (adding the columns an older layout lacks) and
// PARA.MARGIN_INCR_PER.
void ensureCollateralMaster(Session& session);

// The stored percentage of the login's owner; none when it is not set.
std::optional<double> marginIncrementPercent(Session& session);

// Stores the leading number of `text` ("12abc" 12, "abc" 0) in every PARA row of the owner;
// an empty text changes nothing and answers false.
bool saveMarginIncrement(Session& session, const QString& text);

}  // namespace tamvex::daily
