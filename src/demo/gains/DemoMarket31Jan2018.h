// The 31 January 2018 market rates (MARKET_31JAN2018) of the demo's funded scrips, which the
// firm capital gain statements read for the grandfathered cost and the fair rate.
#pragma once

#include <QString>

namespace tamvex {

class Db;

// Rows written. The funded trades must be there.
qint64 addMarket31Jan2018DemoRows(Db& db, const QString& owner);

}  // namespace tamvex
