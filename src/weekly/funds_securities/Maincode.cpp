#include "weekly/funds_securities/Maincode.h"

#include "core/Session.h"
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
    MaincodeResult out;
    Transaction tx(db);
    QString earlierAmbiguous;  // a code left unmapped as a margin code stays unmapped
    for (const char* codeColumn : {"MGNCODE", "COLLCODE"}) {
        const QString column = QLatin1String(codeColumn);
        for (const Row& r : db.rows(QStringLiteral("SELECT M.%1 FROM %2 M WHERE M.%1 IS NOT NULL GROUP BY M.%1 HAVING COUNT(*) > 1"
                                                   " ORDER BY 1")
                                        .arg(column, master)))
            out.ambiguous << QStringLiteral("%1 (%2)").arg(r.text(0), column == QLatin1String("MGNCODE") ? QStringLiteral("margin")
                                                                                                             : QStringLiteral("collateral"));
        // The account codes that belong to exactly one client, with that client: looked up by
        // code, as the ledgers are by their client index.
        ddl::dropTempTable(db, kMaincodeMap);
        ddl::createTempTableAs(db, kMaincodeMap,
                               QStringLiteral("SELECT M.%1 AS ACCOUNT, MAX(M.PAR_CODE) AS MAINCODE FROM %2 M WHERE M.%1 IS NOT NULL"
                                              " GROUP BY M.%1 HAVING COUNT(*) = 1")
                                   .arg(column, master));
        ddl::createTempIndex(db, kMaincodeMap + QStringLiteral("_IX1"), kMaincodeMap, {QStringLiteral("ACCOUNT")});
        for (const char* ledger : {"DEMATLGR", "SECURITYDEPOSIT"})
            out.rowsMapped += db.exec(QStringLiteral("UPDATE %1 SET MAINCODE = (SELECT W.MAINCODE FROM %2 W WHERE W.ACCOUNT = %3.CLIENTCD)"
                                                     " WHERE MAINCODE IS NULL AND CLIENTCD IN (SELECT ACCOUNT FROM %2)%4")
                                          .arg(session.table(QLatin1String(ledger)), kMaincodeMap, QLatin1String(ledger), earlierAmbiguous));
        earlierAmbiguous += QStringLiteral(" AND CLIENTCD NOT IN (SELECT M.%1 FROM %2 M WHERE M.%1 IS NOT NULL GROUP BY M.%1"
                                           " HAVING COUNT(*) > 1)")
                                .arg(column, master);
    }
    ddl::dropTempTable(db, kMaincodeMap);
    tx.commit();
    return out;
}

}  // namespace tamvex::fundsec
