#include "firms/zarvo/reports/McxDetail.h"

#include <QFileInfo>
#include <string>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/DisplayFormat.h"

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
    for (int r = 2; r <= last; ++r) {
        QVariantList row{date};
        for (int c = 1; c <= kColumns; ++c) {
            const QVariant v = cells.value(r, c);
            if (numeric(c)) {
                if (v.isNull() || v.typeId() == QMetaType::Double) {
                    row << v;
                    continue;
                }
                const QString text = cells.text(r, c).trimmed();
                const std::optional<double> n = text.isEmpty() ? std::nullopt : parseNumber(text);
                if (!text.isEmpty() && !n)
                    return {QStringLiteral("Row %1, column %2: \"%3\" is not a number; nothing was imported.").arg(r).arg(c).arg(text),
                            QStringLiteral("Validate")};
                row << (n ? QVariant(*n) : QVariant());
                continue;
            }
            QString text = cells.text(r, c);
            if (c == kNoApostrophes) text.remove(QLatin1Char('\''));
            if (text.size() > 100)
                return {QStringLiteral("Row %1, column %2: the text is longer than 100 characters; nothing was imported.").arg(r).arg(c),
                        QStringLiteral("Validate")};
            row << (text.isEmpty() ? QVariant() : QVariant(text));
        }
        rows.push_back(std::move(row));
    }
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
    return {QStringLiteral("Successfully Imported"), QStringLiteral("Message"), qint64(rows.size())};
}

}  // namespace tamvex::zarvo::reports
