// What the inspection registers read beyond the trades themselves: the contract-note number
// of each client's trade day, and the exchange's trade and order numbers, times and user ids
// of the cash and F&O trades (the F&O trades confirmed, status "11").
#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace tamvex {

class Db;

// Rows written or completed.
qint64 addTradeBookDemoData(Db& db, const QString& owner);

// The trade book of the day the firm is made, before its bills: a few of the last trading
// day's trades again, dated `today` in the by-trade settlement that starts that day (made
// when missing), so the trade registers have rows on their default date. Rows written.
qint64 addTodaysTrades(Db& db, const QString& owner, const QDate& lastDay, const QDate& today);

}  // namespace tamvex
