#include "supervision/collateral/PoolMargin.h"

namespace tamvex {

QString poolMarginByClient(const PoolSources& from, const QString& dateBind, PoolNetQty rows, bool perScrip)
{
    const QString netQty = rows == PoolNetQty::Short ? QStringLiteral("M.NET_QTY < 0") : QStringLiteral("M.NET_QTY <> 0");
    return QStringLiteral(
               "SELECT P.CLIENTTO AS CODE%7, ROUND(SUM(P.QTY * Z.MGNPERSHARE), 2) AS AMT"
               " FROM (SELECT D.DDATE, D.CLIENTTO, D.SETTNO, S.SH_SYMBOL, SUM(D.CREDIT) AS QTY"
               " FROM %1 D JOIN %2 S ON D.SCRIPCD = S.SH_CODE"
               " WHERE D.DDATE <= %5 AND D.EXPFLAG IS NULL AND D.SCROLLNO IS NOT NULL AND D.EARLY_PAYIN IS NULL"
               " AND D.CLIENTTO NOT IN ('CMKT', 'MKT', 'CNSE') AND D.SETTNO NOT LIKE 'NA%' AND D.SETTNO NOT LIKE 'S%'"
               " AND D.SETTNO IN (SELECT T0.SETTNO FROM %3 T0 WHERE T0.PAYOUTDATE > %5)"
               " GROUP BY D.DDATE, D.CLIENTTO, D.SETTNO, S.SH_SYMBOL HAVING SUM(D.CREDIT) <> 0) P"
               " JOIN %3 T ON T.SETTNO = P.SETTNO AND T.SETTNO LIKE 'N%'"
               " JOIN (SELECT M.CLIENTCD, M.SYMBOL, M.SETTNO, M.NET_QTY,"
               " ABS((SUM(TO_NUMBER(M.MINIMRG) + NVL(TO_NUMBER(M.ADLMRG), 0)) + SUM(CASE WHEN M.MTM_PL < 0 THEN ABS(M.MTM_PL) ELSE 0 END))"
               " * 1.0 / M.NET_QTY) AS MGNPERSHARE"
               " FROM %4 M WHERE M.RECORD_TYPE = '10' AND %6 AND M.MARGIN_DATE = %5"
               " GROUP BY M.CLIENTCD, M.SYMBOL, M.SETTNO, M.NET_QTY) Z"
               " ON Z.CLIENTCD = P.CLIENTTO AND Z.SYMBOL = P.SH_SYMBOL AND Z.SETTNO = T.NSESETTNO"
               " GROUP BY P.CLIENTTO%8")
        .arg(from.ledger, from.scrips, from.settlements, from.clmg02, dateBind, netQty,
             perScrip ? QStringLiteral(", P.SH_SYMBOL AS SCRIPCD") : QString(), perScrip ? QStringLiteral(", P.SH_SYMBOL") : QString());
}

}  // namespace tamvex
