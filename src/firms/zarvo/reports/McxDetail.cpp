#include "firms/zarvo/reports/McxDetail.h"

#include <QFileInfo>
#include <string>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/io/WorkbookReader.h"

namespace tamvex::zarvo::reports {

namespace {

constexpr int kColumns = 87;
constexpr int kNoApostrophes = 53;

bool numeric(int c) { return c == 66 || (c >= 68 && c <= 78) || c >= 80; }

const std::string& layout()
{
    static const std::string text = [] {
        std::string s = "WDATE DATE";
        for (int c = 1; c <= kColumns; ++c)
            s += ", A" + std::to_string(c) + (numeric(c) ? " NUMBER" : " VARCHAR2(100)");
        return s;
    }();
    return text;
}

}  // namespace

const OwnTable kMcxDetail{"MCX_DETAIL", layout().c_str(), {{"MCX_DETAIL_IX1", "WDATE"}}, "Weekly Crystallization (FILE)"};

McxDetailOutcome importMcxDetail(Session& session, const QDate& date, const QString& path)
{
    ensureTable(session, kMcxDetail);
    if (!date.isValid()) return {QStringLiteral("Date is Missing"), QStringLiteral("Validate")};
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {QStringLiteral("Missing or Invalid File!"), QStringLiteral("Validate")};
    const SheetCells cells = WorkbookReader(path).sheet(0);
    std::vector<QVariantList> rows;
    const int last = cells.lastRow(1);
    const bool csv = path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    try {
        for (int r = 2; r <= last; ++r) {
            QVariantList row{date};
            for (int c = 1; c <= kColumns; ++c) {
                const QString caption = QStringLiteral("A%1").arg(c);
                if (numeric(c)) {
                    // A stored number is kept as it is once it reads; a text shown with separators is read without them.
                    const std::optional<double> n =
                        kit::cellNumber(path, cells, r, c, kit::columnField(kMcxDetail, caption, caption).withThousands());
                    const QVariant v = cells.value(r, c);
                    row << (v.typeId() == QMetaType::Double ? v : n ? QVariant(*n) : QVariant());
                    continue;
                }
                QString text = cells.text(r, c);
                if (c == kNoApostrophes) text.remove(QLatin1Char('\''));
                kit::readText(kit::FieldPlace::ofCell(path, cells.name(), r, c), kit::textField(caption, 100), text);
                row << (text.isEmpty() ? QVariant() : QVariant(text));
            }
            // A comma-separated file that writes "1,234.5" gives the row a cell more.
            if (csv)
                for (int c = kColumns + 1; c <= cells.columnCount(); ++c)
                    if (!cells.text(r, c).trimmed().isEmpty())
                        throw kit::FieldRefusal(kit::FieldPlace::ofCell(path, cells.name(), r, c),
                                                QStringLiteral("a value after the layout's %1 columns (a number written with a comma?)")
                                                    .arg(kColumns));
            rows.push_back(std::move(row));
        }
    } catch (const kit::FieldRefusal& e) {
        return {e.text() + QStringLiteral("; nothing was imported."), QStringLiteral("Validate")};
    }
    if (rows.empty()) return {kit::noDataLinesText(path), QStringLiteral("Validate")};
    const QString table = session.table(QStringLiteral("MCX_DETAIL"));
    QStringList columns{QStringLiteral("WDATE")};
    for (int c = 1; c <= kColumns; ++c) columns << QStringLiteral("A%1").arg(c);
    Db& db = *session.con1;
    Transaction tx(db);
    RowReplace(session, {QStringLiteral("the MCX detail import"), runDateText(date)}).replaceDate(table, QStringLiteral("WDATE"), date);
    auto bulk = db.bulkInsert(table, columns);
    for (const QVariantList& r : rows) bulk->add(r);
    bulk->finish();
    tx.commit();
    return {QStringLiteral("Successfully Imported") + kit::storedCountText(qint64(rows.size()), qint64(rows.size())),
            QStringLiteral("Message"), qint64(rows.size())};
}

}  // namespace tamvex::zarvo::reports
