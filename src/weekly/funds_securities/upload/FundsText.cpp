#include "weekly/funds_securities/upload/FundsText.h"

#include <cmath>

#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::fundsec {

QString amountText(double value) { return tamvex::amountText(value); }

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
