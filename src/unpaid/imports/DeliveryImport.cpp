#include "unpaid/imports/DeliveryImport.h"

#include <vector>

#include "core/schema/BackOfficeSchema.h"
#include "core/schema/SecuritiesWorkTables.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Ddl.h"
#include "unpaid/imports/ImportLines.h"

namespace tamvex::unpaid {

void ensureDeliveryTable(Session& session) { ensureTempTable(session.db(), kDematAllo); }

qint64 importDeliveryFile(Session& session, const QString& path)
{
    static const QStringList columns{"CLIENTCD", "SCRIPCD", "SETTNO", "ISINCODE"};
    std::vector<QVariantList> rows;
    readCommaLines(path, 0, [&](const QStringList& f, qint64 line) {
        if (f.size() < 5) refuseLine(line, QStringLiteral("%1 fields, 5 expected").arg(f.size()));
        QVariantList row;
        for (int i = 0; i < 4; ++i) {
            checkWidth(kDematAllo.layout, columns[i], f[i], line);
            checkWidth(kDematLgrLayout, columns[i], f[i], line);  // the ledger's SETTNO is narrower
            row << f[i];
        }
        row << wholeQuantity(f[4], line, false);
        rows.push_back(std::move(row));
    });
    Db& db = session.db();
    Transaction tx(db);
    emptyTempTable(db, kDematAllo);
    auto bulk = db.bulkInsert(QString::fromLatin1(kDematAllo.name), columns + QStringList{"QTY"});
    for (const QVariantList& row : rows) bulk->add(row);
    const qint64 n = bulk->finish();
    ddl::analyze(db, {}, QString::fromLatin1(kDematAllo.name));  // the posting joins it to the client master
    tx.commit();
    return n;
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
