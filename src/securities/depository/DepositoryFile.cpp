#include "securities/depository/DepositoryFile.h"

#include <cmath>
#include <limits>

#include "platform/io/TextFile.h"
#include "securities/depository/DepositoryRecord.h"

namespace tamvex::depository {

void writeDepositoryFile(const QString& path, const QStringList& lines, Depository depository)
{
    writeDepositoryFile(path, depository, [&](const LineSink& line) {
        for (const QString& l : lines)
            line(l);
    });
}

void writeDepositoryFile(const QString& path, Depository depository, const std::function<void(const LineSink&)>& produce)
{
    TextFile file(path, Encoding::Windows1252, depository == Depository::Nsdl ? LineEnd::CrLf : LineEnd::Lf);
    produce([&](const QString& line) { file.writeLine(line); });
    file.commit();
}

qint64 slipNumber(const QString& text)
{
    // The leading number: blanks, a sign, digits, a point and digits.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80)
        ++i;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80)
            ++i;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    if (!ok)
        return 0;
    const double whole = std::nearbyint(value);  // half to even in the default rounding mode
    if (whole > std::numeric_limits<qint32>::max() || whole < std::numeric_limits<qint32>::min())
        refuse(rowName(0), QStringLiteral("slip number"), QStringLiteral("\"%1\" is beyond 32 bits").arg(text));
    return qint64(whole);
}

}  // namespace tamvex::depository
