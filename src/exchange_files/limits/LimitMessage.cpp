#include "exchange_files/limits/LimitMessage.h"

#include <QDate>
#include <QFileInfo>
#include <QVariantList>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "peak_margin/latest_margin/ClientMarginImport.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"

namespace tamvex::limits {

const OwnTable kLimitMessage{"LIMIT_MESSAGE",
                             "WDATE DATE, CM VARCHAR2(20), MEM_NAME VARCHAR2(50), TMCODE VARCHAR2(20), TMNAME VARCHAR2(50),"
                             " CODE VARCHAR2(20), CASH NUMBER, NONCASH NUMBER, INIT NUMBER, MTMLOSS NUMBER, DELV_TRADE NUMBER,"
                             " EXTR_ICMTM NUMBER, TOTAL_MARGIN NUMBER, MTM_PL NUMBER, CLIENT_MRG_90 NUMBER,"
                             " CLIENT_EXCESS_90 NUMBER, ELG_NONCASH NUMBER, FILENAME VARCHAR2(50), SEGMENT VARCHAR2(20)",
                             {{"LIMIT_MESSAGE_IX1", "WDATE, SEGMENT, CODE"}},
                             "Limit Message import"};

namespace {

const QStringList kColumns{"WDATE",    "CM",        "MEM_NAME",   "TMCODE",       "TMNAME",        "CODE",
                           "CASH",     "NONCASH",   "INIT",       "MTMLOSS",      "DELV_TRADE",    "EXTR_ICMTM",
                           "TOTAL_MARGIN", "MTM_PL", "CLIENT_MRG_90", "CLIENT_EXCESS_90", "ELG_NONCASH", "FILENAME",
                           "SEGMENT"};

// The column (index into kColumns) of each field, in file order.
const std::vector<int> kCmFields{1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 14, 15, 16};
const std::vector<int> kOtherFields{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr int kFirstAmount = 6;  // CASH

}  // namespace

LimitImportResult importLimitMessage(Session& session, const LimitImportOptions& options)
{
    ensureTable(session, kLimitMessage);
    if (!kit::checkImportFile(session, options.fileName)) return {kit::ImportStatus::FileMissing};
    const QString name = QFileInfo(options.fileName).fileName();
    const QDate date = QDate::fromString(options.dateText.trimmed(), QStringLiteral("dd-MM-yyyy"));
    const peak::NmassFileFit fit = peak::nmassFileFit(name, options.segment, date);
    if (fit == peak::NmassFileFit::WrongFile) {
        session.ui().message(QStringLiteral("Wrong File Selected!"), QStringLiteral("Validate"));
        return {kit::ImportStatus::Refused};
    }
    if (fit == peak::NmassFileFit::WrongDate || !date.isValid()) {
        session.ui().message(QStringLiteral("File doesn't belong to Given Date!"), QStringLiteral("Validate"));
        return {kit::ImportStatus::Refused, true};
    }
    kit::checkWidth(QStringLiteral("FILENAME"), name, textWidth(kLimitMessage, QStringLiteral("FILENAME")));
    kit::checkWidth(QStringLiteral("SEGMENT"), options.segment, textWidth(kLimitMessage, QStringLiteral("SEGMENT")));
    const std::vector<int>& layout = options.segment == QLatin1String("CM") ? kCmFields : kOtherFields;
    std::vector<kit::FieldSpec> rules;
    for (const QString& c : kColumns) {
        kit::FieldSpec rule = kit::columnField(kLimitMessage, c, c == QLatin1String("CODE") ? QStringLiteral("Client Code") : c);
        rules.push_back(c == QLatin1String("CODE") ? rule.key() : rule);
    }

    // Every line read and checked before anything is changed.
    std::vector<QVariantList> rows;
    QList<qint64> skipped;
    qint64 read = 0;
    try {
        kit::ImportLines lines(session, options.fileName, {true, true, {}});
        read = lines.forEach([&](const QString& line) {
            const kit::FieldPlace place = kit::FieldPlace::ofLine(options.fileName, lines.lineNumber());
            const kit::FieldLine f(place, kit::csvFields(place, line));
            if (f.raw(1) == QLatin1String("All amounts in Rs.") || f.raw(1) == QLatin1String("Total")) {
                skipped << lines.lineNumber();
                return true;
            }
            f.needLayout(int(layout.size()));
            QVariantList row(kColumns.size());
            row[0] = date;
            for (size_t i = 0; i < layout.size(); ++i) {
                const int c = layout[i];
                const int n = int(i) + 1;
                if (c >= kFirstAmount) {
                    const std::optional<double> a = f.number(n, rules[size_t(c)]);
                    if (a) row[c] = *a;
                } else {
                    const QString text = f.text(n, rules[size_t(c)]);
                    if (!text.isEmpty()) row[c] = text;
                }
            }
            row[17] = name;
            row[18] = options.segment;
            rows.push_back(std::move(row));
            if (options.records && rows.size() % 1000 == 0) options.records(qint64(rows.size()));
            return true;
        });
    } catch (const kit::ImportError& e) {
        throw kit::ImportError(kit::namingFile(options.fileName, e.text()), true);
    }
    if (rows.empty()) {
        session.ui().message(kit::noDataLinesText(options.fileName), QStringLiteral("Validate"), Icon::Information);
        return {kit::ImportStatus::NothingImported};
    }
    LimitImportResult result;
    result.status = kit::runImport(session, QStringLiteral("limit message"), [&]() -> qint64 {
        if (rows.empty()) return 0;
        const QString table = session.table(QString::fromLatin1(kLimitMessage.name));
        RowReplace(session, {QStringLiteral("the limit message import"), runDateText(date)})
            .replace(table, dateKey(date, options.segment), QStringLiteral("WDATE = :D AND SEGMENT = :S"),
                     {{QStringLiteral("D"), date}, {QStringLiteral("S"), options.segment}});
        kit::storing(kit::FieldPlace::ofLine(options.fileName, 0), [&] {
            auto insert = session.db().bulkInsert(table, kColumns);
            for (const QVariantList& row : rows) insert->add(row);
            insert->finish();
        });
        return qint64(rows.size());
    }, kit::importedText() + kit::storedCountText(read, qint64(rows.size()), skipped));
    if (result.status == kit::ImportStatus::Imported) {
        result.rows = qint64(rows.size());
        if (options.records) options.records(result.rows);
    }
    return result;
}

}  // namespace tamvex::limits
