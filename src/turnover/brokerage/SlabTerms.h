// Slab brokerage of the delivery trades of a settlement: each client's terms worked out once
// from its own slab, its slab group's and the default slab ("ZZZZZZ"), column by column, into
// the connection's CAPBROK_TEMP; then the trades priced from them by one update per
// brokerage kind.
#pragma once

#include <QString>
#include <QStringList>

#include "core/schema/work_tables/TempTable.h"
#include "turnover/brokerage/BrokerageScope.h"

namespace tamvex {
class Session;
}

namespace tamvex::brokerage {

extern const TempTable kCapBrokTemp;

// The client code that marks the default slab lines.
inline constexpr const char* kDefaultSlabClient = "ZZZZZZ";

// Refills CAPBROK_TEMP with the terms of the clients of the trades in scope, each taken as the
// reset leaves it (an undelivered delivery trade without brokerage); returns the codes of the
// clients that got more than one set of terms, in code order.
QStringList fillSlabTerms(Session& session, const SettlementOptions& o, const StationAccount& station,
                          const QString& slabStation);

// Prices every unposted institutional delivery trade of the clients in CAPBROK_TEMP (one row
// each), and their trades in scope, which become delivery trades: TRN_BROKTYPE "DL",
// BROKROUND, TRN_NETRATE, TRN_BROK and BROKRECAL "Y". Returns the trades priced.
qint64 priceDeliveryTrades(Session& session, const SettlementOptions& o);

// Both steps: the duplicated codes when the terms are not unique (nothing priced then).
QStringList DELV_NEW(Session& session, const SettlementOptions& o, const StationAccount& station,
                     const QString& slabStation);

}  // namespace tamvex::brokerage
