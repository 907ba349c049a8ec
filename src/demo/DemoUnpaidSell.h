// What "Calc-Final" and the sell order files of the unpaid securities screen read beyond the
// allocation: a closing rate on the screen's default rate date (the latest margin date) for
// every scrip held unpaid in "CUSPA", when that date has no closing rates yet (the margin
// file of a day comes before its closing rates). Each is the scrip's latest earlier rate.
#pragma once

#include <QString>

namespace tamvex {
class Db;

// After addUnpaidDemoRows; returns the rows added.
qint64 addUnpaidSellDemoRows(Db& db, const QString& owner);

}  // namespace tamvex
