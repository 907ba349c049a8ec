#include "weekly/funds_securities/FundsText.h"

#include <cmath>

#include "platform/db/Db.h"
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
    QString text;
    text.reserve(24);
    if (p < 0) text += QLatin1Char('-');
    text += QString::number(a / 100);
    text += QLatin1Char('.');
    text += QLatin1Char(char('0' + a % 100 / 10));
    text += QLatin1Char(char('0' + a % 10));
    return text;
}

QString numberAsRead(const Row& row, int column)
{
    const QVariant& v = row.value(column);
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
    }
    return row.text(column);
}

QString dayMonYy(const QDate& date)
{
    static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const int y = date.year() % 100;
    QString text;
    text.reserve(9);
    text += QLatin1Char(char('0' + date.day() / 10));
    text += QLatin1Char(char('0' + date.day() % 10));
    text += QLatin1Char('-');
    text += QLatin1String(months[date.month() - 1]);
    text += QLatin1Char('-');
    text += QLatin1Char(char('0' + y / 10));
    text += QLatin1Char(char('0' + y % 10));
    return text;
}

QString dayMonthYear(const QDate& date, QChar separator)
{
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return two(date.day()) + separator + two(date.month()) + separator + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

}  // namespace tamvex::fundsec
