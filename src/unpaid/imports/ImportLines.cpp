#include "unpaid/imports/ImportLines.h"

#include <QFileInfo>
#include <cmath>

#include "core/schema/OwnTable.h"
#include "core/screen/ScreenSupport.h"
#include "platform/io/LineReader.h"

namespace tamvex::unpaid {

void refuseLine(qint64 line, const QString& why) { throw kit::Refusal(QStringLiteral("Line %1: %2").arg(line).arg(why)); }

void readCommaLines(const QString& path, int skip, const std::function<void(const QStringList&, qint64)>& take)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) throw kit::Refusal(QString::fromLatin1(kFileMissing));
    LineReader reader(path, FileText::Windows1252);
    while (reader.next()) {
        if (reader.number() <= skip) continue;
        if (!reader.fault().isEmpty()) refuseLine(reader.number(), reader.fault());
        if (reader.isEmpty()) continue;
        take(reader.text().split(QLatin1Char(',')), reader.number());
    }
}

void checkWidth(const char* layout, const QString& column, const QString& value, qint64 line)
{
    const OwnTable table{"", layout};
    if (!overWide(table, {{column, value}})) return;
    const QString why = QStringLiteral("%1 \"%2\" is longer than %3 characters").arg(column, value).arg(textWidth(table, column));
    if (line > 0) refuseLine(line, why);
    throw kit::Refusal(why);
}

qint64 wholeQuantity(const QString& text, qint64 line, bool negative)
{
    constexpr double kLargest = 99999999999999.0;  // NUMBER(14)
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v != std::floor(v) || std::fabs(v) > kLargest)
        refuseLine(line, QStringLiteral("\"%1\" is not a whole quantity").arg(text));
    if (v < 0 && !negative) refuseLine(line, QStringLiteral("the quantity %1 is below 0").arg(text));
    return qint64(v);
}

}  // namespace tamvex::unpaid
