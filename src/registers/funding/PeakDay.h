// The peak day of a funding month: of the daily totals (below zero: what the clients owe),
// the day with the smallest signed total, so the largest debt; of equal totals the earliest
// day. A day whose total is empty never wins.
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex::registers {

struct PeakDay {
    QDate day;  // invalid when no day has a total
    double total = 0;
};

// `dailyTotals` selects the columns DAY and TOTAL (a day may come more than once).
PeakDay peakOfDailyTotals(Db& db, const QString& dailyTotals, const Binds& binds);

}  // namespace tamvex::registers
