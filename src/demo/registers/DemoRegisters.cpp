#include "demo/registers/DemoRegisters.h"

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
    // The funding disclosure of the last month: the bills' gross amounts (below zero: owed by
    // the client, as the ledger books them) and closing rates by the month's NG settlements,
    // the NN rates of the same day, kept by settlement only (no rate date).
    const Binds month{{QStringLiteral("M"), QDate(lastListed.year(), lastListed.month(), 1)}};
    rows += db.exec(QStringLiteral("UPDATE %1 SET BILLGROSS = 0 - BALANCE WHERE DELVDATE >= :M").arg(t("DELV100")), month);
    rows += db.exec(QStringLiteral("INSERT INTO %1 (RATE_CODE, CLOS, RATE_VAR, RATE_VAR_NEW, RATE_VAR_NOELM, RATE_SETTNO)"
                                   " SELECT R.RATE_CODE, R.CLOS, R.RATE_VAR, R.RATE_VAR_NEW, R.RATE_VAR_NOELM, G.SETTNO"
                                   " FROM %1 R JOIN %2 N ON N.SETTNO = R.RATE_SETTNO"
                                   " JOIN %2 G ON G.PERIODFROM = N.PERIODFROM AND G.SETTNO LIKE 'NG%'"
                                   " WHERE R.RATE_SETTNO LIKE 'NN%' AND N.PERIODFROM >= :M")
                        .arg(t("RATEFILE"), t("SETTFILE")),
                    month);
    return rows;
}

}  // namespace tamvex
