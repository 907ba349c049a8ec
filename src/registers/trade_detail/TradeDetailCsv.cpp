#include "registers/trade_detail/TradeDetailCsv.h"

#include <QDir>

#include "core/session/Session.h"
#include "platform/io/Csv.h"
#include "platform/io/TextFile.h"

namespace tamvex::registers {

namespace {

QString tradeDetailCsvField(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

}  // namespace

QString tradeDetailCsvPath(Session& session)
{
    return QDir(session.programFolder()).filePath(QStringLiteral("TradeDetailReport.csv"));
}

QString tradeDetailCsvDate(const QDate& date)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (!date.isValid()) return {};
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(kMonths[date.month() - 1]))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

void writeTradeDetailCsvFromLines(const QString& path, const std::vector<TradeDetailLine>& lines)
{
    TextFile file(path);
    file.writeLine(QLatin1String(kTradeDetailCsvHeader));
    for (const TradeDetailLine& line : lines) {
        QStringList fields;
        for (int c = 0; c < line.values.size(); ++c)
            fields << (c == kTradeDetailDateColumn ? tradeDetailCsvDate(line.tradeDate) : tradeDetailCsvField(line.values[c]));
        file.writeLine(Csv::join(fields) + QLatin1Char(','));
    }
    file.commit();
}

void writeTradeDetailCsvFromGrid(const QString& path, const std::vector<QStringList>& rows)
{
    TextFile file(path);
    file.writeLine(QLatin1String(kTradeDetailCsvHeader));
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& f : row) fields << tradeDetailCsvField(f);
        file.writeLine(Csv::join(fields));
    }
    file.commit();
}

}  // namespace tamvex::registers
