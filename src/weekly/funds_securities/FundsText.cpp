#include "weekly/funds_securities/FundsText.h"

#include <cmath>

#include "platform/ui/DisplayFormat.h"

namespace tamvex::fundsec {

QString amountText(double value)
{
    // Amounts that hold whole paise (stored NUMBER(p,2) values and their sums) are written
    // from their paise; anything finer is rounded on its decimal value.
    const double paise = value * 100;
    const double whole = std::nearbyint(paise);
    if (std::fabs(paise - whole) > 1e-6 || std::fabs(whole) > 9e15) return formatNumber(value, QStringLiteral("0.00"));
    const qint64 p = qint64(whole);
    if (p == 0) return QStringLiteral("0.00");
    const qint64 a = p < 0 ? -p : p;
    return QStringLiteral("%1%2.%3").arg(p < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString dayMonYy(const QDate& date)
{
    static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months[date.month() - 1]))
        .arg(date.year() % 100, 2, 10, QLatin1Char('0'));
}

QString dayMonthYear(const QDate& date, QChar separator)
{
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return two(date.day()) + separator + two(date.month()) + separator + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

}  // namespace tamvex::fundsec
