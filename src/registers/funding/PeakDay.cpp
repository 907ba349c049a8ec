#include "registers/funding/PeakDay.h"

namespace tamvex::registers {

PeakDay peakOfDailyTotals(Db& db, const QString& dailyTotals, const Binds& binds)
{
    PeakDay p;
    const auto row = db.first(
        QStringLiteral("SELECT DAY, TOTAL FROM (%1) P WHERE TOTAL IS NOT NULL ORDER BY TOTAL, DAY LIMIT 1").arg(dailyTotals), binds);
    if (row) {
        p.day = row->date(0);
        p.total = row->num(1);
    }
    return p;
}

}  // namespace tamvex::registers
