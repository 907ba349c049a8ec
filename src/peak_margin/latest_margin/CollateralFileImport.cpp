#include "peak_margin/latest_margin/CollateralFileImport.h"

#include <QFileInfo>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "platform/db/Db.h"
#include "platform/io/WorkbookReader.h"

namespace tamvex::peak {

namespace {

const QStringList kColumns{QStringLiteral("WDATE"),    QStringLiteral("CMCODE"),   QStringLiteral("TMCODE"),
                           QStringLiteral("TMNAME"),   QStringLiteral("ACTUAL_CODE"), QStringLiteral("CASH"),
                           QStringLiteral("SEGMENT"),  QStringLiteral("MINI_MRG"), QStringLiteral("CASH_OTH"),
                           QStringLiteral("NON_CASH"), QStringLiteral("SHORT_ALLO")};

// Field of each column of kColumns[1..10] (-1: stays empty); the text columns first.
struct Fields {
    int cm, tm, tmName, code, cash, mini, cashOth, nonCash, shortAllo;
};

// A heading line: its cash field is missing or holds text that is no number.
bool isHeading(const kit::FieldLine& f, int cashField)
{
    if (cashField + 1 > f.count()) return true;
    const QString cash = f.raw(cashField + 1).trimmed();
    bool number = false;
    cash.toDouble(&number);
    return !cash.isEmpty() && !number;
}

Fields fieldsOf(CollateralLayout layout)
{
    switch (layout) {
    case CollateralLayout::ClearingMember: return {0, 1, 2, 3, 4, -1, -1, -1, -1};
    case CollateralLayout::TradingMember: return {-1, 0, -1, 1, 2, -1, -1, -1, -1};
    case CollateralLayout::Bse: return {2, 3, 4, 5, 11, -1, -1, -1, -1};
    case CollateralLayout::New: return {0, 1, -1, 2, 4, 3, 5, 6, 7};
    case CollateralLayout::McxWorkbook: return {0, 1, -1, 2, 6, -1, -1, -1, -1};
    }
    return {};
}

// A field of a line or a workbook row (from 0) read as its column takes it.
struct FieldReader {
    std::function<QString(int, const kit::FieldSpec&)> text;
    std::function<std::optional<double>(int, const kit::FieldSpec&)> number;
};

// One row from the fields of a line (or a workbook row), each read as its column takes it.
class RowMaker {
public:
    RowMaker(const Fields& f, const QDate& date, const QString& segment) : f_(f), date_(date), segment_(segment)
    {
        using daily::kCollMargin;
        const auto column = [](const char* name, const char* caption) {
            return kit::columnField(kCollMargin, QLatin1String(name), QLatin1String(caption));
        };
        texts_ = {column("CMCODE", "CM Code"), column("TMCODE", "TM Code"), column("TMNAME", "TM Name"),
                  column("ACTUAL_CODE", "Client Code").key()};
        amounts_ = {column("CASH", "Cash"), column("MINI_MRG", "Minimum Margin"), column("CASH_OTH", "Other Cash"),
                    column("NON_CASH", "Non Cash"), column("SHORT_ALLO", "Short Allocation")};
    }
    int fieldsNeeded() const
    {
        return 1 + std::max({f_.cm, f_.tm, f_.tmName, f_.code, f_.cash, f_.mini, f_.cashOth, f_.nonCash, f_.shortAllo});
    }
    QVariantList row(const FieldReader& read) const
    {
        QVariantList r{date_};
        const int text[] = {f_.cm, f_.tm, f_.tmName, f_.code};
        for (size_t i = 0; i < 4; ++i) {
            if (text[i] < 0) {
                r << QVariant();
                continue;
            }
            const QString v = read.text(text[i], texts_[i]);
            r << (v.isEmpty() ? QVariant() : QVariant(v));
        }
        const auto amount = [&](int field, size_t column) -> QVariant {
            if (field < 0) return {};
            const std::optional<double> a = read.number(field, amounts_[column]);
            return a ? QVariant(*a) : QVariant();
        };
        r << amount(f_.cash, 0) << segment_ << amount(f_.mini, 1) << amount(f_.cashOth, 2) << amount(f_.nonCash, 3)
          << amount(f_.shortAllo, 4);
        return r;
    }

private:
    Fields f_;
    QDate date_;
    QString segment_;
    std::vector<kit::FieldSpec> texts_, amounts_;
};

// One mapping pass: the rows of `where` without a code take the value of the one master row
// whose key is their client code. A key of two rows that a row looks up refuses the run.
void mapPass(Db& db, const QString& coll, const QString& where, const Binds& binds, const QString& master,
             const QString& key, const QString& value, const QString& masterWhere)
{
    const QString rows = QStringLiteral("FROM %1 C JOIN %2 M ON %3 = C.ACTUAL_CODE AND %4 WHERE C.CODE IS NULL AND %5")
                             .arg(coll, master, key, masterWhere, where);
    Result twice = db.query(QStringLiteral("SELECT C.ACTUAL_CODE %1 GROUP BY C.ACTUAL_CODE HAVING COUNT(DISTINCT %2) > 1 ORDER BY 1")
                                .arg(rows, value),
                            binds);
    if (twice.next())
        throw kit::ImportError(QStringLiteral("%1 holds more than one row for the code %2; the collateral rows cannot be given a party")
                          .arg(master, twice.row().text(0)));
    db.exec(QStringLiteral("UPDATE %1 AS C SET CODE = (SELECT MIN(%2) FROM %3 M WHERE %4 = C.ACTUAL_CODE AND %5)"
                           " WHERE C.CODE IS NULL AND %6 AND EXISTS (SELECT 1 FROM %3 M WHERE %4 = C.ACTUAL_CODE AND %5)")
                .arg(coll, value, master, key, masterWhere, where),
            binds);
}

void mapCodes(Session& session, const QString& coll, const QDate& date, bool mcx)
{
    Db& db = session.db();
    const bool hesko = session.companyLike(QStringLiteral("HES"));
    Binds binds{{QStringLiteral("D"), date}};
    QString where = QStringLiteral("C.WDATE = :D");
    if (mcx) where += QStringLiteral(" AND C.SEGMENT = 'MCX'");
    if (mcx && session.gDbMode == QLatin1String("COM")) {
        const QString fixes = session.table(QStringLiteral("PARTYMST_FIXES"));
        const QString mcxRows = QStringLiteral("M.EXCHANGE = 'MCX'");
        if (hesko) {
            mapPass(db, coll, where, binds, fixes, QStringLiteral("M.SHORTCODE"), QStringLiteral("M.PARTY_CD"), mcxRows);
            mapPass(db, coll, where, binds, fixes, QStringLiteral("M.PARTY_CD"), QStringLiteral("M.PARTY_CD"), mcxRows);
        } else {
            mapPass(db, coll, where, binds, fixes, QStringLiteral("COALESCE(NULLIF(M.SHORTCODE, ''), M.PARTY_CD)"),
                    QStringLiteral("M.PARTY_CD"), mcxRows);
        }
        return;
    }
    const QString party = session.table(QStringLiteral("PARTYMST"));
    if (hesko) {
        const QString clients = QStringLiteral("M.GROUPLEVEL1 LIKE 'Sun%'");
        mapPass(db, coll, where, binds, party, QStringLiteral("M.SHORTNM"), QStringLiteral("M.PAR_CODE"), clients);
        mapPass(db, coll, where, binds, party, QStringLiteral("M.PAR_CODE"), QStringLiteral("M.PAR_CODE"), clients);
    } else {
        mapPass(db, coll, where, binds, party, QStringLiteral("COALESCE(NULLIF(M.SHORTNM, ''), M.PAR_CODE)"),
                QStringLiteral("M.PAR_CODE"), QStringLiteral("1 = 1"));
    }
}

}  // namespace

CollateralLayout collateralLayout(const QString& segment, bool tm, bool newLayout)
{
    if (segment == QLatin1String("MCX")) return CollateralLayout::McxWorkbook;
    if (segment == QLatin1String("BSEFO") || segment == QLatin1String("BSECM")) return CollateralLayout::Bse;
    if (newLayout) return CollateralLayout::New;
    return tm ? CollateralLayout::TradingMember : CollateralLayout::ClearingMember;
}

kit::ImportStatus importCollateralFile(Session& session, const CollateralRequest& request)
{
    if (!kit::checkImportFile(session, request.file.fileName)) return kit::ImportStatus::FileMissing;
    const QDate date = kit::importDate(session, request.file.dateText);
    const CollateralLayout layout = collateralLayout(request.segment, request.tm, request.newLayout);
    const QString segment = layout == CollateralLayout::Bse ? request.segment.mid(3, 2) : request.segment;
    kit::checkWidth(QStringLiteral("SEGMENT"), segment, textWidth(daily::kCollMargin, QStringLiteral("SEGMENT")));
    ensureTable(session, daily::kCollMargin);
    const QString coll = session.table(QString::fromLatin1(daily::kCollMargin.name));
    const RowMaker maker(fieldsOf(layout), date, segment);
    // The MCX workbook's own message has a capital I.
    const QString done = layout == CollateralLayout::McxWorkbook ? QStringLiteral("File Imported Successfully") : kit::importedText();
    return kit::runFileImport(session, request.file.fileName, QStringLiteral("collateral"), [&]() -> kit::FileCounts {
        Db& db = session.db();
        RowReplace(session, {QStringLiteral("the collateral import"), runDateText(date)})
            .replace(coll, dateKey(date, segment), QStringLiteral("WDATE = :D AND SEGMENT = :S"),
                     {{QStringLiteral("D"), date}, {QStringLiteral("S"), segment}});
        auto insert = db.bulkInsert(coll, kColumns);
        kit::FileCounts counts;
        const QString& path = request.file.fileName;
        if (layout == CollateralLayout::McxWorkbook) {
            const SheetCells cells = WorkbookReader(path).sheet(0);
            const int last = cells.lastRow(1);
            for (int r = 1; r <= last; ++r) {
                if (cells.text(r, 1).trimmed().isEmpty()) continue;
                ++counts.lines;
                const FieldReader read{
                    [&](int field, const kit::FieldSpec& as) { return kit::cellText(path, cells, r, field + 1, as); },
                    [&](int field, const kit::FieldSpec& as) { return kit::cellNumber(path, cells, r, field + 1, as); }};
                const QVariantList row = maker.row(read);
                kit::storing(kit::FieldPlace::ofCell(path, cells.name(), r, 1), [&] { insert->add(row); });
                ++counts.rows;
                if (request.file.records) request.file.records(counts.rows);
            }
        } else {
            // The first line is the heading when its cash field holds no number; a file that
            // begins with a client's line keeps it.
            const int cashField = fieldsOf(layout).cash;
            bool first = true, headed = false;
            // The Records box counts the data lines, the heading not among them.
            const kit::RecordsShown shown = [&](qint64 n) {
                if (request.file.records) request.file.records(n - (headed ? 1 : 0));
            };
            kit::ImportLines lines(session, path, {false, true, shown});
            counts.lines = lines.forEach([&](const QString& line) {
                const kit::FieldPlace place = kit::FieldPlace::ofLine(path, lines.lineNumber());
                const kit::FieldLine f(place, kit::csvFields(place, line));
                if (std::exchange(first, false) && isHeading(f, cashField)) {
                    headed = true;
                    return true;
                }
                if (f.raw(1).trimmed().isEmpty()) {
                    counts.skip(lines.lineNumber());
                    return true;
                }
                f.needLayout(maker.fieldsNeeded());  // fields past the layout are ignored
                const FieldReader read{[&](int field, const kit::FieldSpec& as) { return f.text(field + 1, as); },
                                       [&](int field, const kit::FieldSpec& as) { return f.number(field + 1, as); }};
                const QVariantList row = maker.row(read);
                kit::storing(place, [&] { insert->add(row); });
                ++counts.rows;
                return true;
            });
            if (headed) --counts.lines;
        }
        kit::storing(kit::FieldPlace::ofLine(path, 0), [&] { insert->finish(); });
        if (counts.rows == 0) return counts;
        mapCodes(session, coll, date, layout == CollateralLayout::McxWorkbook);
        return counts;
    }, done);
}

}  // namespace tamvex::peak
