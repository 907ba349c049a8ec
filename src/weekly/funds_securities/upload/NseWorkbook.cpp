#include "weekly/funds_securities/upload/NseWorkbook.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/io/Csv.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "platform/io/Workbook.h"
#include "platform/ui/Ui.h"
#include "weekly/funds_securities/balance/BalanceShow.h"
#include "weekly/funds_securities/FundsTables.h"
#include "weekly/funds_securities/sheets/GridLayouts.h"
#include "weekly/funds_securities/upload/McxWorkbooks.h"
#include "weekly/funds_securities/upload/UploadFiles.h"

namespace tamvex::fundsec {

namespace {

void tellNse(Session& session, const QString& text) { session.ui().message(text, QStringLiteral("Validate"), Icon::Information); }

// Rows 1 to 3 of the sheet.
std::vector<QStringList> nseHeadingRows(const BalanceResult& shown)
{
    std::vector<QStringList> rows(3, QStringList(13, QString()));
    rows[0][0] = QLocale::c().toString(shown.asOn, QStringLiteral("MMM-yy"));
    rows[0][2] = QString::number(shown.sheet.dataRows());
    rows[1][5] = endOfDayFundBalances();
    rows[1][7] = QStringLiteral("End of day securities balance");
    rows[1][9] = QStringLiteral("Details of Securities pledged");
    rows[1][12] = QStringLiteral("(DD-MMM-YY)");
    rows[2] = QStringList{QStringLiteral("Client Name"), QStringLiteral("Unique Client Code"), QStringLiteral("Client Pan No"),
                          QStringLiteral("Client Email id"), QStringLiteral("Client mobile number"),
                          QStringLiteral("Fund balance (NSE) (Rs.)"), QStringLiteral("Net across Exchanges (Rs.)"),
                          QStringLiteral("Total number of ISINs"), QStringLiteral("Total quantity of securities"),
                          QStringLiteral("Total Number of ISINs Pledged*"), QStringLiteral("Quantity of securities pledged"),
                          QStringLiteral("Funds raised (Rs.)"), QStringLiteral("Last balance settlement date")};
    return rows;
}

// The template's cells with A1:M<block> replaced, as the lines of its used range.
QStringList nseSheetLines(const QString& templatePath, const BalanceResult& shown, int block)
{
    std::vector<QStringList> cells;
    for (const QString& line : TextReader::readAll(templatePath, Encoding::Windows1252)) cells.push_back(Csv::split(line));
    std::vector<QStringList> values = nseHeadingRows(shown);
    const GridSheet& g = shown.sheet;
    for (int r = g.fixedRows; r < g.rowCount(); ++r) {
        QStringList row;
        for (int c = 1; c <= 13; ++c) row << g.text(r, c);
        values.push_back(row);
    }
    if (cells.size() < values.size()) cells.resize(values.size());
    for (size_t r = 0; r < cells.size() && r < size_t(block); ++r) {
        QStringList& row = cells[r];
        while (row.size() < 13) row << QString();
        for (int c = 0; c < 13; ++c) row[c] = r < values.size() ? values[r][c] : QString();
    }
    // The used range: up to the last row and column that hold a value.
    int lastRow = -1, lastCol = -1;
    for (size_t r = 0; r < cells.size(); ++r)
        for (int c = 0; c < cells[r].size(); ++c)
            if (!cells[r][c].isEmpty()) {
                lastRow = int(r);
                lastCol = std::max(lastCol, c);
            }
    QStringList lines;
    for (int r = 0; r <= lastRow; ++r) {
        QStringList row = cells[size_t(r)];
        while (row.size() <= lastCol) row << QString();
        lines << plainCsvLine(row.mid(0, lastCol + 1));
    }
    return lines;
}

// The day's NSE counter row, locked against other workstations until the transaction ends:
// the key that RECORD_UPDATE replaces.
RowReplace nseCounter(Session& session)
{
    return RowReplace(session, {QStringLiteral("the NSE export"), runDateText(session.today())});
}
QString nseCounterKey(Session& session) { return dateKey(session.today(), QStringLiteral("NSE")); }

std::optional<QString> writeNse(Session& session, const BalanceResult& shown, const QString& sheetName, bool capitalMonth)
{
    const QString templatePath = session.programTemplate(QLatin1String(kNseTemplate));
    if (!QFileInfo::exists(templatePath)) {
        tellNse(session, QStringLiteral("Missing File ! - ") + QDir::toNativeSeparators(templatePath));
        return std::nullopt;
    }
    if (shown.exchange != QLatin1String("NSE")) {
        tellNse(session, QStringLiteral("The grid holds no NSE balance: press \"Show\" for NSE first."));
        return std::nullopt;
    }
    if (shown.memberId.isEmpty()) {
        tellNse(session, QStringLiteral("The member id of NSE is empty: the file cannot be named."));
        return std::nullopt;
    }
    // A comma-separated template opens as one sheet named after the file.
    const QString onlySheet = QFileInfo(templatePath).completeBaseName();
    for (const QString& needed : capitalMonth ? QStringList{QStringLiteral("Sheet1"), sheetName} : QStringList{sheetName})
        if (needed.compare(onlySheet, Qt::CaseInsensitive) != 0)
            throw WorkbookError(QStringLiteral("The template %1 has no sheet \"%2\"").arg(kNseTemplate, needed));
    if (!hasRowsToExport(session, shown)) return std::nullopt;
    const auto block = blockRows(session, 3, shown.sheet.dataRows());
    if (!block) return std::nullopt;
    const QStringList lines = nseSheetLines(templatePath, shown, *block);

    QString month = QLocale::c().toString(shown.asOn, QStringLiteral("MMM"));
    if (capitalMonth) month = month.toUpper();
    const auto nameOf = [&](qint64 n) {
        return safeFilePath(session.programFolder(), QStringLiteral("%1_%2_%3_C_%4.csv")
                                                         .arg(shown.memberId, month, shown.asOn.toString(QStringLiteral("yy")),
                                                              recordText(n)));
    };
    Db& db = session.db();
    ensureTable(session, kEnRecord);
    Transaction tx(db);
    nseCounter(session).lock(session.table(QLatin1String(kEnRecord.name)), nseCounterKey(session));
    qint64 number = RECORD(session);
    while (QFileInfo::exists(nameOf(number))) ++number;
    const QString path = nameOf(number);
    RECORD_UPDATE(session, number);
    TextFile file(path, Encoding::Windows1252, LineEnd::CrLf);
    file.writeLines(lines);
    file.commit();
    tx.commit();
    reportExported(session, path, QStringLiteral("Supervision File Successfully Exported : "));
    return path;
}

}  // namespace

qint64 RECORD(Session& session)
{
    return session.db()
               .scalar(QStringLiteral("SELECT NVL(MAX(NVL(RECORD, 0)), 0) FROM %1 WHERE WDATE = :D AND EXCH = 'NSE'")
                           .arg(session.table(QLatin1String(kEnRecord.name))),
                       {{QStringLiteral("D"), session.today()}})
               .toLongLong() +
           1;
}

QString recordText(qint64 number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); }

void RECORD_UPDATE(Session& session, qint64 number)
{
    Db& db = session.db();
    const QString table = session.table(QLatin1String(kEnRecord.name));
    const Bind today{QStringLiteral("D"), session.today()};
    Transaction tx(db);
    nseCounter(session).replace(table, nseCounterKey(session), QStringLiteral("WDATE = :D AND EXCH = 'NSE'"), {today});
    db.exec(QStringLiteral("INSERT INTO %1 (EXCH, WDATE, RECORD) VALUES ('NSE', :D, :N)").arg(table),
            {today, {QStringLiteral("N"), number}});
    tx.commit();
}

std::optional<QString> NSE_EXPORT(Session& session, const BalanceResult& shown)
{
    return writeNse(session, shown, QStringLiteral("SuperVision_Sec"), false);
}

std::optional<QString> NSE_EXPORT_NEW(Session& session, const BalanceResult& shown)
{
    return writeNse(session, shown, QStringLiteral("Sheet2"), true);
}

}  // namespace tamvex::fundsec
