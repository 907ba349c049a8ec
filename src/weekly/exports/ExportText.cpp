#include "weekly/exports/ExportText.h"

#include <QDir>
#include <cmath>
#include <charconv>

#include "core/Session.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::exports {

namespace export_text {

// The text of value rounded to `decimals`, from its decimal value (slow, exact at ties).
QString decimalText(double value, int decimals)
{
    QString text = QString::number(roundHalfAway(value, decimals), 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    if (text == QLatin1String("-0")) return QStringLiteral("0");
    return text;
}

}  // namespace export_text

QString plainNumber(double value, int decimals)
{
    // Ledger amounts are whole paise: scaled, they lie far from a rounding tie, and the
    // integer gives the digits. Anything near a tie takes the decimal route.
    static const double kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    if (decimals < 0 || decimals > 6) return export_text::decimalText(value, decimals);
    const double scaled = value * kScale[decimals];
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e15 || std::fabs(std::fabs(scaled - std::trunc(scaled)) - 0.5) < 1e-6)
        return export_text::decimalText(value, decimals);
    const long long n = std::llround(scaled);
    const unsigned long long a = n < 0 ? 0ULL - (unsigned long long)n : (unsigned long long)n;
    const unsigned long long unit = (unsigned long long)kScale[decimals];
    char buf[48];
    char* end = buf;
    if (n < 0) *end++ = '-';
    end = std::to_chars(end, buf + sizeof buf, a / unit).ptr;
    unsigned long long frac = a % unit;
    if (frac != 0) {
        int digits = decimals;
        while (frac % 10 == 0) {
            frac /= 10;
            --digits;
        }
        *end++ = '.';
        for (int i = digits - 1; i >= 0; --i) {
            end[i] = char('0' + frac % 10);
            frac /= 10;
        }
        end += digits;
    }
    return QString::fromLatin1(buf, end - buf);
}

QString plainNumber(const QVariant& value, int decimals)
{
    if (value.isNull() || !value.isValid()) return {};
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok ? plainNumber(v, decimals) : value.toString();
}

QString dateField(const QVariant& value)
{
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::QString) {
        // How SQLite returns a date: yyyy-MM-dd.
        const QString s = value.toString();
        if (s.size() == 10 && s[4] == QLatin1Char('-') && s[7] == QLatin1Char('-')) {
            QString out;
            out.reserve(10);
            out.append(QStringView(s).mid(8, 2)).append(QLatin1Char('-')).append(QStringView(s).mid(5, 2));
            return out.append(QLatin1Char('-')).append(QStringView(s).left(4));
        }
    } else if (value.typeId() == QMetaType::QDate) {
        const QDate d = value.toDate();
        if (!d.isValid() || d.year() < 1000 || d.year() > 9999) return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
        int year = 0, month = 0, dayOfMonth = 0;
        d.getDate(&year, &month, &dayOfMonth);
        const char text[10] = {char('0' + dayOfMonth / 10), char('0' + dayOfMonth % 10), '-', char('0' + month / 10),
                               char('0' + month % 10), '-', char('0' + year / 1000), char('0' + year / 100 % 10),
                               char('0' + year / 10 % 10), char('0' + year % 10)};
        return QString::fromLatin1(text, 10);
    }
    const std::optional<QDate> d = dateOf(value);
    return d && d->isValid() ? d->toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

QString compactDate(const QDate& date) { return date.toString(QStringLiteral("ddMMyyyy")); }

QString commasToBlanks(const QString& text)
{
    if (!text.contains(QLatin1Char(','))) return text;
    QString out = text;
    out.replace(QLatin1Char(','), QLatin1Char(' '));
    return out;
}

QString exportedMessage(const QString& path)
{
    return QStringLiteral("Successfully ExPorted :") + QDir::toNativeSeparators(path);
}

QString exportFolder(Session& session) { return session.programFolder(); }

}  // namespace tamvex::exports
