#include "gst/numbering/GstInvoiceNumber.h"

namespace tamvex::gst {

QString gstInvoiceNumber(const QString& prefix, const QString& state, const QDate& date, qint64 serial)
{
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const QString month = date.isValid() ? QString::fromLatin1(kMonths[date.month() - 1]) +
                                               QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'))
                                         : QString();
    return prefix + state + month + QLatin1Char('/') + QString::number(serial);
}

QString gstInvoiceNumberSql(const QString& prefix, const QString& state, const QString& date, const QString& serial)
{
    return QStringLiteral("CONCAT(%1, %2, TO_CHAR(%3, 'MONYY'), '/', %4)").arg(prefix, state, date, serial);
}

}  // namespace tamvex::gst
