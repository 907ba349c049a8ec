#include "demo/DemoRegisters.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addRegisterDemoRows(Db& db, const QString& owner, const QDate& lastListed)
{
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    qint64 rows = 0;
    // Three NSE cash registrations of the last list still carry the number the exchange had.
    rows += db.exec(QStringLiteral("UPDATE %1 SET MOBILENO = '9800000001' WHERE TDATE = :D AND EXCH = 'NSE' AND SEG = 'CM'"
                                   " AND CODE IN (SELECT CODE FROM %1 WHERE TDATE = :D AND EXCH = 'NSE' AND SEG = 'CM'"
                                   " ORDER BY CODE LIMIT 3)")
                        .arg(t("UCC_CODE")),
                    {{QStringLiteral("D"), lastListed}});
    // Every client a risk category, by the last digit of its code.
    rows += db.exec(QStringLiteral("INSERT INTO %1 (CODE, RISK_CATG) SELECT PAR_CODE,"
                                   " CASE WHEN SUBSTR(PAR_CODE, LENGTH(PAR_CODE), 1) IN ('1', '2') THEN 'High'"
                                   " WHEN SUBSTR(PAR_CODE, LENGTH(PAR_CODE), 1) IN ('3', '4', '5') THEN 'Medium' ELSE 'Low' END"
                                   " FROM %2 WHERE GROUPCODE LIKE 'Sun%'")
                        .arg(t("PERSONAL_DETAIL"), t("PARTYMST")));
    return rows;
}

}  // namespace tamvex
