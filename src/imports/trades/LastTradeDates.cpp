#include "imports/trades/LastTradeDates.h"

#include "core/rules/ReplaceRows.h"
#include "core/schema/ClearingImportTables.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex {

kit::ImportStatus MAX_TRDATE(Session& session, const kit::ImportRequest& request)
{
    if (!kit::checkImportFile(session, request.fileName)) return kit::ImportStatus::FileMissing;
    ensureTable(session, kComSettledClients);
    return kit::runImport(session, QStringLiteral("MAXTDATE"), [&]() -> qint64 {
        Db& db = session.db();
        const QString table = session.table(QString::fromLatin1(kComSettledClients.name));
        const int width = textWidth(kComSettledClients, QStringLiteral("CODE"));
        replaceRows(session, {QStringLiteral("the import of MAXTDATE"), {}}, table, {});
        auto insert = db.bulkInsert(table, {QStringLiteral("CODE"), QStringLiteral("TRADE_DATE")});
        std::vector<QStringView> f;
        kit::ImportLines lines(session, request.fileName, {true, true, request.records});
        const qint64 rows = lines.forEach([&](const QString& line) {
            kit::splitFields(line, QLatin1Char(','), f);
            kit::needFields(f, 2);
            const QString code = f[0].toString();
            kit::checkWidth(QStringLiteral("CODE"), code, width);
            insert->add({code, kit::importDate(session, f[1].toString())});
            return true;
        });
        insert->finish();
        return rows;
    });
}

}  // namespace tamvex
