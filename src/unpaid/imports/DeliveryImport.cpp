#include "unpaid/imports/DeliveryImport.h"

#include <vector>

#include "core/schema/BackOfficeSchema.h"
#include "core/schema/OwnTable.h"
#include "core/schema/work_tables/SecuritiesWorkTables.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Ddl.h"
#include "unpaid/imports/ImportLines.h"

namespace tamvex::unpaid {

void ensureDeliveryTable(Session& session) { ensureTempTable(session.db(), kDematAllo); }

namespace {

// The width of the column in both DEMAT_ALLO and the ledger's layout (its SETTNO is narrower).
kit::FieldSpec narrowerCode(const char* column, const char* caption)
{
    const QString name = QString::fromLatin1(column), text = QString::fromLatin1(caption);
    const kit::FieldSpec work = kit::columnField(OwnTable{"", kDematAllo.layout}, name, text);
    const kit::FieldSpec ledger = kit::columnField(OwnTable{"", kDematLgrLayout}, name, text);
    return kit::codeField(text, qMin(work.width, ledger.width));
}

}  // namespace

kit::FileCounts importDeliveryFile(Session& session, const QString& path)
{
    static const kit::FieldSpec codes[] = {narrowerCode("CLIENTCD", "Client Code").key(), narrowerCode("SCRIPCD", "Scrip Code").key(),
                                           narrowerCode("SETTNO", "Settno").key(), narrowerCode("ISINCODE", "ISIN")};
    static const QStringList columns{"CLIENTCD", "SCRIPCD", "SETTNO", "ISINCODE"};
    std::vector<QVariantList> rows;
    std::vector<qint64> lines;
    kit::FileCounts out;
    out.lines = readCommaLines(path, 0, [&](const kit::FieldLine& f) {
        f.needAtLeast(5);
        QVariantList row;
        for (int i = 0; i < 4; ++i) row << f.code(i + 1, codes[i]);
        row << wholeQuantity(f, 5, QStringLiteral("Quantity"), 14, false);
        rows.push_back(std::move(row));
        lines.push_back(f.place().line);
    });
    Db& db = session.db();
    Transaction tx(db);
    emptyTempTable(db, kDematAllo);
    qint64 at = 0;  // the line of the row being stored
    try {
        auto bulk = db.bulkInsert(QString::fromLatin1(kDematAllo.name), columns + QStringList{"QTY"});
        for (size_t i = 0; i < rows.size(); ++i) {
            at = lines[i];
            bulk->add(rows[i]);
        }
        at = 0;
        out.rows = bulk->finish();
    } catch (const DbError& e) {
        throw kit::Refusal(kit::storeFailedText(kit::FieldPlace::ofLine(path, at), e));
    }
    ddl::analyze(db, {}, QString::fromLatin1(kDematAllo.name));  // the posting joins it to the client master
    tx.commit();
    return out;
}

DeliveryPostingResult postDeliveries(Session& session, const BenPostingOptions& o)
{
    ensureDeliveryTable(session);
    Result r = session.db().query(QStringLiteral("SELECT D.CLIENTCD, D.SETTNO, D.SCRIPCD, D.ISINCODE, Q.DPCODE, Q.DPACCOUNTNO,"
                                                 " D.QTY, Q.PAR_CODE FROM %1 D LEFT JOIN %2 Q ON Q.PAR_CODE = D.CLIENTCD"
                                                 " ORDER BY D.CLIENTCD, D.SETTNO, D.SCRIPCD, D.ISINCODE")
                                      .arg(QString::fromLatin1(kDematAllo.name), session.table("PARTYMST")));
    DeliveryPostingResult out;
    std::vector<BenLine> lines;
    while (r.next()) {
        const Row& row = r.row();
        BenLine l{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.text(5), row.num(6)};
        if (row.isNull(7))
            out.unknown << l.client + QLatin1Char(' ') + l.scrip;
        else if (l.qty > 0)
            lines.push_back(std::move(l));
        else
            out.zero << l.client + QLatin1Char(' ') + l.scrip;
    }
    if (lines.empty()) {
        QString text = QStringLiteral("No line of the file can be posted.");
        if (!out.unknown.isEmpty()) text += QStringLiteral("\n\nClients not in the client master: ") + shortList(out.unknown);
        throw kit::Refusal(text);
    }
    out.pairs = postToBenCode(session, o, lines);
    return out;
}

}  // namespace tamvex::unpaid
