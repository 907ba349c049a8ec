// What "Calc-Final" and the sell order files of the unpaid securities screen read beyond the
// allocation: a clearing rate on the screen's default rate date (the latest margin date) for
// every scrip held unpaid in "CUSPA", when that date has no rates yet (the day's trade book
// and margins are in, its closing rates are not). Each is the scrip's latest closing rate.
#pragma once

#include <QString>

namespace tamvex {
class Db;

// After the day's margins; returns the rows added.
qint64 addUnpaidSellDemoRows(Db& db, const QString& owner);

}  // namespace tamvex
