#include "unpaid/imports/ImportLines.h"

#include <QFileInfo>

#include "core/schema/OwnTable.h"
#include "core/screen/ScreenSupport.h"
#include "platform/io/LineReader.h"

namespace tamvex::unpaid {

namespace {

bool isDigits(QStringView t, qsizetype least, qsizetype most)
{
    if (t.size() < least || t.size() > most) return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

qint64 readCommaLines(const QString& path, int skip, const std::function<void(const kit::FieldLine&)>& take)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) throw kit::Refusal(QString::fromLatin1(kFileMissing));
    LineReader reader(path, FileText::Windows1252);
    qint64 taken = 0;
    while (reader.next()) {
        if (reader.number() <= skip) continue;
        const kit::FieldPlace place = kit::FieldPlace::ofLine(path, reader.number());
        if (!reader.fault().isEmpty()) throw kit::FieldRefusal(place, reader.fault());
        if (reader.isEmpty()) continue;
        take(kit::FieldLine(place, kit::csvFields(place, reader.text())));
        ++taken;
    }
    if (taken == 0) throw kit::Refusal(kit::noDataLinesText(path));
    return taken;
}

void checkWidth(const char* layout, const QString& column, const QString& value)
{
    const OwnTable table{"", layout};
    if (!overWide(table, {{column, value}})) return;
    throw kit::Refusal(QStringLiteral("%1 \"%2\" is longer than %3 characters").arg(column, value).arg(textWidth(table, column)));
}

qint64 wholeQuantity(const kit::FieldLine& line, int n, const QString& caption, int digits, bool negative)
{
    const kit::FieldSpec units = kit::integerField(caption, digits).needed();
    const QString text = line.raw(n).trimmed();
    // "150.000": the decimals must all be nought.
    QString whole = text;
    if (const qsizetype point = text.indexOf(QLatin1Char('.')); point >= 0) {
        const QStringView decimals = QStringView(text).mid(point + 1);
        if (point == 0 || !isDigits(decimals, 0, decimals.size()) || decimals.count(QLatin1Char('0')) != decimals.size())
            throw kit::FieldRefusal(line.place(), caption, QStringLiteral("\"%1\" is not a whole quantity").arg(kit::quotedValue(text)));
        whole = text.left(point);
    }
    const qint64 v = *kit::readInteger(line.place(), units, whole);
    line.refuseSplitNumber(n, units);
    if (v < 0 && !negative) throw kit::FieldRefusal(line.place(), caption, QStringLiteral("the quantity %1 is below 0").arg(text));
    return v;
}

}  // namespace tamvex::unpaid
