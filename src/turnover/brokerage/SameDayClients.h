// The "Same Day" client list of a settlement: the clients whose unposted institutional trades
// of a day fall under one of their own same-day slab lines.
#pragma once

#include <QStringList>

#include "turnover/brokerage/BrokerageOptions.h"

namespace tamvex {
class Session;
}

namespace tamvex::brokerage {

// One code per client and trade date, in that order; empty unless the type is "Same Day".
// The station's own account is left out as the session's last station look-up left it.
QStringList sameDayClients(Session& session, const SettlementOptions& o);

}  // namespace tamvex::brokerage
