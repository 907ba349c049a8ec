#include "demo/DemoTurnover.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addTurnoverDemoData(Db& db, const QString& owner)
{
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    const auto curr = [](const char* name) { return qualified(QStringLiteral("CURR"), QString::fromLatin1(name)); };
    qint64 n = 0;
    // The turnover screen names the currency tables by this row's DBNAME; LINKNAME stays empty,
    // so the screens that read that column keep reading without a currency database.
    if (!db.first(QStringLiteral("SELECT 1 FROM SYSTEM.DBMAST WHERE EXCHANGE = 'NCUR' LIMIT 1")))
        n += db.exec(QStringLiteral("INSERT INTO SYSTEM.DBMAST (EXCHANGE, SEP_DB, DBUSER, DBNAME) VALUES ('NCUR', 'Y', 'CURR', 'CURR')"));
    n += db.exec(QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME, BRANCHIND, RMCODE)"
                                " SELECT P.PAR_CODE, P.PAR_NAME, P.BRANCHIND, P.RMCODE FROM %2 P"
                                " WHERE P.PAR_CODE IN (SELECT C.CLIENTCODE FROM %3 C)"
                                " AND NOT EXISTS (SELECT 1 FROM %1 X WHERE X.PAR_CODE = P.PAR_CODE)")
                     .arg(curr("CUPARTYMST"), t("PARTYMST"), curr("CUTRNMAST")));
    n += db.exec(QStringLiteral("UPDATE %1 SET STTAMT = ROUND(ABS(NVL(BALANCE, 0)) * 0.001, 2),"
                                " STAMPDUTY = ROUND(ABS(NVL(BALANCE, 0)) * 0.00015, 2) WHERE STTAMT IS NULL")
                     .arg(t("DELV100")));
    return n;
}

}  // namespace tamvex
