#include "unpaid/imports/NetSellImport.h"

#include <QFileInfo>
#include <vector>

#include "core/rules/ReplaceRows.h"
#include "core/schema/OwnTable.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "unpaid/imports/ImportLines.h"

namespace tamvex::unpaid {

void ensureNetSellTable(Session& session) { ensureTable(session, kDematAllo1); }

qint64 importNetSell(Session& session, const NetSellImportOptions& o)
{
    if (!o.path.isEmpty() && QFileInfo(o.path).isFile() && QFileInfo(o.path).size() == 0)
        throw kit::Refusal(QStringLiteral("The file is empty."));
    checkWidth(kDematAllo1.layout, QStringLiteral("SETTNO"), o.settno, 0);
    std::vector<QVariantList> rows;
    readCommaLines(o.path, 1, [&](const QStringList& f, qint64 line) {
        if (f.size() < 6) refuseLine(line, QStringLiteral("%1 fields, 6 expected").arg(f.size()));
        const QDate date = kit::boxDate(f[0]);
        if (!date.isValid()) refuseLine(line, QStringLiteral("\"%1\" is not a date (dd-mm-yyyy)").arg(f[0]));
        for (const auto& [column, value] : {std::pair{"CLIENTCD", f[1]}, {"SCRIPCD", f[2]}, {"ISINCODE", f[4]}})
            checkWidth(kDematAllo1.layout, QString::fromLatin1(column), value, line);
        rows.push_back({date, f[1], f[2], o.settno, f[4], wholeQuantity(f[5], line, true)});
    });

    ensureNetSellTable(session);
    const QString table = session.table(QString::fromLatin1(kDematAllo1.name));
    Transaction tx(session.db());
    RowReplace(session, RunName{QStringLiteral("the net sell import"), QStringLiteral("every date")}).replace(table, {});
    auto bulk = session.db().bulkInsert(table, {"WDATE", "CLIENTCD", "SCRIPCD", "SETTNO", "ISINCODE", "QTY"});
    for (const QVariantList& row : rows) bulk->add(row);
    const qint64 n = bulk->finish();
    tx.commit();
    return n;
}

}  // namespace tamvex::unpaid
