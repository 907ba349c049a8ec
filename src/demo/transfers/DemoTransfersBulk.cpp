#include "demo/transfers/DemoTransfersBulk.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addBulkTransferDemoRows(Db& db, const QString& owner, const QDate& lastDay)
{
    auto t = [&](const char* table) { return qualified(owner, QLatin1String(table)); };
    qint64 n = db.exec(QStringLiteral("INSERT INTO %1 (CLIENTCD, DPCODE, DPACNO, ACCOUNT_TYPE, EXCHANGE)"
                                      " SELECT CLIENTCD, DPCODE, DPACNO, ACCOUNT_TYPE, 'NFO' FROM %2 WHERE CLIENTCD = 'POOL01'")
                           .arg(t("SUBCLIENT_FO"), t("SUBCLIENT")));
    n += db.exec(QStringLiteral("INSERT INTO %1 (SCROLLNO, DDATE, SCROLLDATE, CLIENTCD, CLIENTTO, SCRIPCD, ISINCODE, DEBIT, CREDIT,"
                                " TRXTYPE)"
                                " WITH E AS (SELECT S.SH_CODE, S.ISINCODE, ROW_NUMBER() OVER (ORDER BY S.SH_CODE) AS RN FROM %2 S"
                                " WHERE EXISTS (SELECT 1 FROM %3 R WHERE R.RATE_CODE = S.SH_CODE AND R.RDATE = :D)),"
                                " M AS (SELECT COUNT(*) AS CNT FROM E),"
                                " K AS (SELECT P.PAR_CODE AS CODE, TO_NUMBER(SUBSTR(P.PAR_CODE, 2)) AS N FROM %4 P"
                                " WHERE P.PAR_CODE LIKE 'C%' AND LENGTH(P.PAR_CODE) = 7 AND SUBSTR(P.PAR_CODE, 2, 1) BETWEEN '0' AND '9'),"
                                " J AS (SELECT 0 AS J UNION ALL SELECT 1 UNION ALL SELECT 2)"
                                " SELECT 'BENIN', :D, :D, 'BEN01', K.CODE, E.SH_CODE, E.ISINCODE, 25 + MOD(K.N * 13 + J.J * 29, 300), 0, 'B'"
                                " FROM K CROSS JOIN J CROSS JOIN M JOIN E ON E.RN = 1 + MOD(K.N * 3 + J.J * 17, M.CNT)"
                                " WHERE MOD(K.N, 8) = 5")
                     .arg(t("DEMATLGR"), t("SHAREMST"), t("RATEFILE"), t("PARTYMST")),
                 {{QStringLiteral("D"), lastDay}});
    return n;
}

}  // namespace tamvex
