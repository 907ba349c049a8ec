// What the brokerage calculation reads in the demo: the slab masters (the default slab of
// NSE and BSE delivery trades, a slab group and two clients' own slabs, partly filled), the
// clients' brokerage kinds, and the trades of the last NG settlement's first clients marked
// as unposted institutional trades, which the run prices.
#pragma once

#include <QString>
#include <QtGlobal>

namespace tamvex {

class Db;
class DemoCalendar;

// Rows written or changed.
qint64 addBrokerageDemoData(Db& db, const QString& owner, const DemoCalendar& calendar);

}  // namespace tamvex
