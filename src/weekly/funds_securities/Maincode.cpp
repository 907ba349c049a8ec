#include "weekly/funds_securities/Maincode.h"

#include <map>

#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "weekly/funds_securities/FundsTables.h"

namespace tamvex::fundsec {

namespace {

const QString kMaincodeMap = QStringLiteral("WK_MAINCODE_MAP");

}  // namespace

MaincodeResult updateMaincode(Session& session)
{
    ensureColumns(session, kDematMainCode);
    ensureColumns(session, kDepositMainCode);
    Db& db = session.db();
    const QString master = session.table(QStringLiteral("PARTYMST"));
    // The margin (1) and collateral (2) account codes with their clients, read once.
    struct AccountOwners {
        int count = 0;
        QString client;
    };
    std::map<QString, AccountOwners> owners[3];
    Result r = db.query(QStringLiteral("SELECT A.ACCOUNT, A.KIND, COUNT(*), MAX(A.PAR_CODE) FROM (SELECT MGNCODE AS ACCOUNT, 1 AS KIND,"
                                       " PAR_CODE FROM %1 WHERE MGNCODE IS NOT NULL UNION ALL SELECT COLLCODE, 2, PAR_CODE FROM %1"
                                       " WHERE COLLCODE IS NOT NULL) A GROUP BY A.ACCOUNT, A.KIND")
                            .arg(master));
    while (r.next()) owners[r.row().i64(1)][r.row().text(0)] = {int(r.row().i64(2)), r.row().text(3)};
    MaincodeResult out;
    for (int kind : {1, 2})
        for (const auto& [account, o] : owners[kind])
            if (o.count > 1) out.ambiguous << QStringLiteral("%1 (%2)").arg(account, kind == 1 ? QStringLiteral("margin") : QStringLiteral("collateral"));

    // Each account code that maps to one client: a margin code of one client, or a collateral
    // code of one client that is nobody's margin code (margin codes come first, and one that
    // belongs to several clients stays unmapped). The ledgers are reached by their client index.
    ddl::dropTempTable(db, kMaincodeMap);
    ddl::createTempTable(db, kMaincodeMap, QStringLiteral("ACCOUNT VARCHAR2(20), MAINCODE VARCHAR2(20)"));
    {
        auto map = db.bulkInsert(kMaincodeMap, {QStringLiteral("ACCOUNT"), QStringLiteral("MAINCODE")});
        for (int kind : {1, 2})
            for (const auto& [account, o] : owners[kind])
                if (o.count == 1 && (kind == 1 || !owners[1].count(account))) map->add({account, o.client});
        map->finish();
    }
    Transaction tx(db);
    // The server would scan the whole ledger: it cannot know how few rows the account codes
    // have. Led to the client index, each code costs one index probe.
    // SQLite, which knows nothing of the map's size, is led to the index by the codes as a list.
    const bool sqlite = db.engine() == Engine::Sqlite;
    if (!sqlite) {
        db.exec(QStringLiteral("SET LOCAL enable_seqscan = off"));
        db.exec(QStringLiteral("SET LOCAL jit = off"));
    }
    for (const char* ledger : {"DEMATLGR", "SECURITYDEPOSIT"}) {
        const QString l = QLatin1String(ledger);
        const QString listed = sqlite ? QStringLiteral(" AND %1.CLIENTCD IN (SELECT ACCOUNT FROM %2)").arg(l, kMaincodeMap) : QString();
        out.rowsMapped += db.exec(QStringLiteral("UPDATE %1 SET MAINCODE = W.MAINCODE FROM %2 W WHERE W.ACCOUNT = %3.CLIENTCD%4"
                                                 " AND %3.MAINCODE IS NULL")
                                      .arg(session.table(l), kMaincodeMap, l, listed));
    }
    tx.commit();
    ddl::dropTempTable(db, kMaincodeMap);
    return out;
}

}  // namespace tamvex::fundsec
