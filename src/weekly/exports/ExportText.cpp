#include "weekly/exports/ExportText.h"

#include <QDir>

#include "core/Session.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::exports {

QString plainNumber(double value, int decimals)
{
    QString text = QString::number(roundHalfAway(value, decimals), 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    if (text == QLatin1String("-0")) return QStringLiteral("0");
    return text;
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
    const std::optional<QDate> d = dateOf(value);
    return d && d->isValid() ? d->toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

QString compactDate(const QDate& date) { return date.toString(QStringLiteral("ddMMyyyy")); }

QString commasToBlanks(const QString& text)
{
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
