#include "stock/holding_difference/HoldingDifference.h"

#include "core/screen/DateBoxes.h"
#include "core/screen/Refusal.h"
#include "core/session/Session.h"
#include "platform/db/Dialect.h"

namespace tamvex::stock {

QString holdingDifferenceSql(Session& session, bool diffOnly)
{
    const QString sysadm = QStringLiteral("SYSADM");
    // One pass over the ledger up to the date; a row of a settlement paid out after the date
    // (with a scroll number) also goes into PHOLD, with the client ledger's sign.
    QString sql = QStringLiteral(
                      "SELECT CODE, SCRIPCD, ROUND(SUM(BHOLD), 3) AS BHOLD, ROUND(SUM(CHOLD), 3) AS CHOLD,"
                      " ROUND(SUM(PHOLD), 3) AS PHOLD, ROUND(SUM(BHOLD) + SUM(PHOLD) - SUM(CHOLD), 3) AS DIFF FROM"
                      " (SELECT CASE WHEN L.TRXTYPE = 'B' THEN L.CLIENTTO ELSE L.CLIENTCD END AS CODE, L.SCRIPCD,"
                      " CASE WHEN L.TRXTYPE = 'B' THEN NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0) ELSE 0 END AS BHOLD,"
                      " CASE WHEN L.TRXTYPE = 'C' THEN NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0) ELSE 0 END AS CHOLD,"
                      " CASE WHEN F.SETTNO IS NOT NULL AND L.SCROLLNO IS NOT NULL"
                      " THEN NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0) ELSE 0 END AS PHOLD"
                      " FROM %1 L%3 LEFT JOIN %2 F ON F.SETTNO = L.SETTNO AND F.PAYOUTDATE > :D"
                      " WHERE L.TRXTYPE IN ('B', 'C') AND L.DDATE <= :D) T GROUP BY CODE, SCRIPCD")
                      .arg(session.table(QStringLiteral("DEMATLGR"), {}, sysadm),
                           session.table(QStringLiteral("SETTFILE"), {}, sysadm), dialect::fullScan(session.db().engine()));
    if (diffOnly) sql += QStringLiteral(" HAVING ROUND(SUM(BHOLD) + SUM(PHOLD) - SUM(CHOLD), 3) <> 0");
    return sql + QStringLiteral(" ORDER BY CODE NULLS FIRST, SCRIPCD");
}

Result holdingDifference(Session& session, const HoldingDifferenceOptions& o)
{
    if (o.dateText.trimmed().isEmpty()) throw kit::Refusal(QStringLiteral("Date is Missing: enter a dd-mm-yyyy date"));
    const QDate date = kit::requireDate(o.dateText.trimmed());
    return session.db().query(holdingDifferenceSql(session, o.diffOnly), {{QStringLiteral("D"), date}});
}

}  // namespace tamvex::stock
