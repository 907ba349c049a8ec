#include "weekly/funds_securities/Maincode.h"

#include "core/Session.h"
#include "platform/db/Db.h"
#include "weekly/funds_securities/FundsTables.h"

namespace tamvex::fundsec {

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
        // The codes that belong to exactly one client, and those that belong to several.
        const QString owners = QStringLiteral("SELECT M.%1 FROM %2 M WHERE M.%1 IS NOT NULL GROUP BY M.%1 HAVING COUNT(*) %3 1")
                                   .arg(column, master);
        for (const Row& r : db.rows(owners.arg(QStringLiteral(">")) + QStringLiteral(" ORDER BY 1")))
            out.ambiguous << QStringLiteral("%1 (%2)").arg(r.text(0), column == QLatin1String("MGNCODE") ? QStringLiteral("margin")
                                                                                                             : QStringLiteral("collateral"));
        for (const char* ledger : {"DEMATLGR", "SECURITYDEPOSIT"}) {
            const QString table = session.table(QLatin1String(ledger));
            out.rowsMapped += db.exec(QStringLiteral("UPDATE %1 SET MAINCODE = (SELECT MAX(P.PAR_CODE) FROM %2 P WHERE P.%3 = %4.CLIENTCD)"
                                                     " WHERE MAINCODE IS NULL AND CLIENTCD IN (%5)%6")
                                          .arg(table, master, column, QLatin1String(ledger), owners.arg(QStringLiteral("=")),
                                               earlierAmbiguous));
        }
        earlierAmbiguous += QStringLiteral(" AND CLIENTCD NOT IN (%1)").arg(owners.arg(QStringLiteral(">")));
    }
    tx.commit();
    return out;
}

}  // namespace tamvex::fundsec
