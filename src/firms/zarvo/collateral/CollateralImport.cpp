#include "firms/zarvo/collateral/CollateralImport.h"

#include <QFileInfo>
#include <array>
#include <optional>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/import/ImportFrame.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/PledgeStatementTables.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"

namespace tamvex::zarvo::collateral {

namespace {

constexpr int kHeadingLines = 18;
constexpr int kColumns = 20;  // TM .. FINAL_VALUE

const char* const kColumnNames[kColumns] = {
    "TM", "CPUCC", "INST_TYPE", "SYMB", "ISINCD", "SERIES", "QTY", "PRICE", "GROSS_VAL", "HAIRCUT", "NET_VAL",
    "OVERALL_PERM_QTY_ALL_SEG", "MEMBER_PERM_QTY", "NET_QTY_AFTR_LIMITS", "NET_VALUE_AFTR_LIMITS", "EXCESS_QTY",
    "EFFECTIVE_CASH", "LIMIT_BASE_CASH", "LIMIT_BASE_LIQUID_ASSET", "FINAL_VALUE"};

// Columns 7 to 11 (QTY .. NET_VAL) are numbers.
bool numberColumn(int c) { return c >= 6 && c <= 10; }

enum class Layout { None, L20, S20, L19 };

// The field (from 1) of each column, 0 for none.
using FieldMap = std::array<int, kColumns>;
const FieldMap kLayout20{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
const FieldMap kLayoutS20{1, 2, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
const FieldMap kLayout19{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 15};

Layout captionLayout(const QString& first)
{
    const QString c = first.trimmed();
    if (c == QLatin1String("Total Net value of SEC") || c == QLatin1String("Total Net value of NMF")
        || c == QLatin1String("Total NET Value of CMF") || c == QLatin1String("Total NET Value of GMF"))
        return Layout::L20;
    if (c == QLatin1String("Total NET Value of GSEC")) return Layout::S20;
    if (c == QLatin1String("Total Net value of OMF") || c == QLatin1String("Total Net value of CB")) return Layout::L19;
    return Layout::None;
}

const FieldMap& fieldMap(Layout layout)
{
    return layout == Layout::S20 ? kLayoutS20 : layout == Layout::L19 ? kLayout19 : kLayout20;
}

// A row of the layout: fields after the layout's last are ignored, a number written "1,234.5" refused.
QVariantList rowValues(const OwnTable& table, Layout layout, const kit::FieldLine& f, const QDate& date)
{
    const FieldMap& map = fieldMap(layout);
    f.needLayout(layout == Layout::L20 ? 20 : 19);
    QVariantList values;
    values.reserve(kColumns + 1);
    values.push_back(date);
    for (int c = 0; c < kColumns; ++c) {
        if (map[size_t(c)] == 0) {
            values.push_back(QVariant());
            continue;
        }
        const QString column = QString::fromLatin1(kColumnNames[c]);
        kit::FieldSpec columnRead = kit::columnField(table, column, column);
        if (column == QLatin1String("CPUCC")) columnRead = columnRead.key();
        if (numberColumn(c)) {
            const std::optional<double> n = f.number(map[size_t(c)], columnRead);
            values.push_back(n ? QVariant(*n) : QVariant());
        } else {
            const QString text = f.text(map[size_t(c)], columnRead);
            values.push_back(text.isEmpty() ? QVariant() : QVariant(text));
        }
    }
    return values;
}

// CODE of the date's rows still without one, from the member map of `exchange`, keyed by
// `by` (TM or CPUCC) on the rows that `which` selects. Two map rows for one key stop the run.
void setCodes(Session& session, const QString& table, const QDate& date, const QString& by, const QString& which,
              const QString& exchange)
{
    Db& db = session.db();
    const QString map = session.table(QStringLiteral("TMMASTER"));
    const Binds binds{{QStringLiteral("D"), date}, {QStringLiteral("E"), exchange}};
    const QString rows = QStringLiteral("SELECT T.%1 FROM %2 T WHERE T.TDATE = :D AND T.CODE IS NULL AND %3").arg(by, table, which);
    if (const std::optional<Row> twice = db.first(QStringLiteral("SELECT M.TMID FROM %1 M WHERE M.EXCHANGE = :E AND M.TMID IN (%2)"
                                                                 " GROUP BY M.TMID HAVING COUNT(*) > 1")
                                                      .arg(map, rows),
                                                  binds))
        throw kit::ImportError(QStringLiteral("TMMASTER has more than one row for the code %1 of exchange %2").arg(twice->text(0), exchange));
    db.exec(QStringLiteral("UPDATE %1 SET CODE = (SELECT M.CLIENTID FROM %2 M WHERE M.TMID = %1.%3 AND M.EXCHANGE = :E)"
                           " WHERE TDATE = :D AND CODE IS NULL AND %4")
                .arg(table, map, by, QString(which).replace(QStringLiteral("T."), table + QLatin1Char('.'))),
            binds);
}

}  // namespace

QString reportNameDate(const QString& path)
{
    const QStringList parts = QFileInfo(path).fileName().split(QLatin1Char('_'));
    if (parts.size() < 5) return {};
    return QString(parts[4]).remove(QStringLiteral(".csv"));
}

bool importCollateralReport(Session& session, const CollateralImportOptions& o)
{
    const bool fo = o.segment == Segment::Fo;
    const OwnTable& own = fo ? kSecPledge : kCSecPledge;
    ensureTable(session, own);
    if (o.path.isEmpty() || !QFileInfo(o.path).isFile()) {
        session.ui().message(QStringLiteral("Not A valid File Name"), QStringLiteral("Validate"), Icon::Warning);
        return false;
    }
    if (reportNameDate(o.path) != QString(o.dateText).remove(QLatin1Char('-'))) {
        session.ui().message(QStringLiteral("Not A valid File Date"), QStringLiteral("Validate"), Icon::Warning);
        return false;
    }
    const QDate date = kit::importDate(session, o.dateText);
    const QString table = session.table(QString::fromLatin1(own.name));
    Db& db = session.db();
    qint64 counted = 0, stored = 0;
    {
        BusyCursor busy(session.ui());
        Transaction tx(db);
        RowReplace(session, {QStringLiteral("the collateral report import"), runDateText(date)})
            .replaceDate(table, QStringLiteral("TDATE"), date);
        QStringList columns{QStringLiteral("TDATE")};
        for (const char* c : kColumnNames) columns << QString::fromLatin1(c);
        const std::unique_ptr<BulkInsert> insert = db.bulkInsert(table, columns);
        Layout layout = Layout::None;
        qint64 read = 0;
        int afterCaption = 0;  // lines still to read after a caption; the last one is taken as a row
        std::vector<QStringView> fields;
        kit::ImportLines lines(session, o.path, {.dropFirst = false, .skipEmpty = false, .records = {}});
        const auto readLine = [&](const QString& line) {
            if (++read <= kHeadingLines) return true;
            if (afterCaption > 0) {
                if (--afterCaption > 0) return true;
            } else {
                if (line.isEmpty()) return true;
                kit::splitFields(line, QLatin1Char(','), fields);
                const Layout caption = captionLayout(fields[0].toString());
                if (caption != Layout::None) {
                    layout = caption;
                    afterCaption = 4;
                    return true;
                }
            }
            if (line.isEmpty()) return true;
            kit::splitFields(line, QLatin1Char(','), fields);
            if (fields[0].isEmpty() || fields[0].startsWith(QLatin1String("TM"))) return true;
            if (layout != Layout::None) {
                const kit::FieldLine f(kit::FieldPlace::ofLine(o.path, lines.lineNumber()), line, QLatin1Char(','));
                insert->add(rowValues(own, layout, f, date));
                ++stored;
            }
            ++counted;
            if (fo && o.counted) o.counted(counted);
            return true;
        };
        try {
            lines.forEach(readLine);
        } catch (const kit::ImportError& e) {
            throw kit::namingFile(o.path, e);
        }
        if (counted == 0) {
            // Rolled back: the date's rows stay.
            session.ui().message(kit::noDataLinesText(o.path), QStringLiteral("Validate"), Icon::Warning);
            return false;
        }
        if (afterCaption > 0)
            throw kit::ImportError(QStringLiteral("The file ends within the four lines after a caption (line %1).").arg(read));
        insert->finish();
        if (fo) {
            setCodes(session, table, date, QStringLiteral("TM"), QStringLiteral("T.CPUCC NOT LIKE 'VAND%'"), QStringLiteral("NFO"));
            setCodes(session, table, date, QStringLiteral("CPUCC"), QStringLiteral("T.CPUCC LIKE 'VAND%'"), QStringLiteral("NFO"));
        } else {
            setCodes(session, table, date, QStringLiteral("TM"), QStringLiteral("1 = 1"), QStringLiteral("N"));
        }
        tx.commit();
    }
    session.ui().message(QStringLiteral("File Successfully Imported") + kit::storedCountText(counted, stored), QStringLiteral("Message"),
                         Icon::Information);
    return true;
}

}  // namespace tamvex::zarvo::collateral
