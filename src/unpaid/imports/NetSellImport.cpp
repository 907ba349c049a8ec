#include "unpaid/imports/NetSellImport.h"

#include <QFileInfo>
#include <vector>

#include "core/rules/ReplaceRows.h"
#include "core/schema/OwnTable.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "unpaid/imports/ImportLines.h"

namespace tamvex::unpaid {

void ensureNetSellTable(Session& session) { ensureTable(session, kDematAllo1); }

kit::FileCounts importNetSell(Session& session, const NetSellImportOptions& o)
{
    checkWidth(kDematAllo1.layout, QStringLiteral("SETTNO"), o.settno);
    const auto code = [](const char* column, const char* caption) {
        return kit::columnField(kDematAllo1, QString::fromLatin1(column), QString::fromLatin1(caption));
    };
    static const kit::FieldSpec date = kit::dateField(QStringLiteral("Date"), {QStringLiteral("dd-MM-yyyy")}).needed();
    static const kit::FieldSpec client = code("CLIENTCD", "Client Code").key(), scrip = code("SCRIPCD", "Symbol").key();
    static const kit::FieldSpec isin = code("ISINCODE", "ISIN");
    std::vector<QVariantList> rows;
    std::vector<qint64> lines;
    kit::FileCounts out;
    out.lines = readCommaLines(o.path, 1, [&](const kit::FieldLine& f) {
        f.needAtLeast(6);
        QVariantList row{f.date(1, date), f.code(2, client), f.code(3, scrip), o.settno, f.code(5, isin)};
        row << wholeQuantity(f, 6, QStringLiteral("Quantity"), 14, true);
        rows.push_back(std::move(row));
        lines.push_back(f.place().line);
    });

    ensureNetSellTable(session);
    const QString table = session.table(QString::fromLatin1(kDematAllo1.name));
    Transaction tx(session.db());
    RowReplace(session, RunName{QStringLiteral("the net sell import"), QStringLiteral("every date")}).replace(table, {});
    qint64 at = 0;  // the line of the row being stored
    try {
        auto bulk = session.db().bulkInsert(table, {"WDATE", "CLIENTCD", "SCRIPCD", "SETTNO", "ISINCODE", "QTY"});
        for (size_t i = 0; i < rows.size(); ++i) {
            at = lines[i];
            bulk->add(rows[i]);
        }
        at = 0;
        out.rows = bulk->finish();
    } catch (const DbError& e) {
        throw kit::Refusal(kit::storeFailedText(kit::FieldPlace::ofLine(o.path, at), e));
    }
    tx.commit();
    return out;
}

}  // namespace tamvex::unpaid
