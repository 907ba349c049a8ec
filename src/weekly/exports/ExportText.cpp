#include "weekly/exports/ExportText.h"

#include <QDir>
#include <cmath>
#include <charconv>

#include "core/session/Session.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::exports {

QString plainNumber(double value, int decimals) { return plainNumberText(value, decimals); }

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
