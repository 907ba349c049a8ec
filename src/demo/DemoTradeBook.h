// What the inspection registers read beyond the trades themselves: the contract-note number
// of each client's trade day, and the exchange's trade and order numbers, times and user ids
// of the cash and F&O trades (the F&O trades confirmed, status "11").
#pragma once

#include <QString>
#include <QtGlobal>

namespace tamvex {

class Db;

// Rows written or completed.
qint64 addTradeBookDemoData(Db& db, const QString& owner);

}  // namespace tamvex
