#include "stock/reconciliation/StockReconciliation.h"

#include "core/screen/DateBoxes.h"
#include "core/session/Session.h"
#include "platform/db/Dialect.h"

namespace tamvex::stock {

namespace {

// Received, delivered, their net and the stock balance of a group of entries.
const char* const kRecoSums =
    "SUM(RECVDQTY) AS RECV, SUM(DELVQTY) AS DELV, SUM(RECVDQTY - DELVQTY) AS QTY,"
    " ROUND(SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)), 3) AS STOCKBAL";

}  // namespace

Result scripWiseStock(Session& session, const QString& dateText, bool ignoreZero)
{
    const QDate date = kit::optionalDate(dateText);
    QString sql = QStringLiteral(
                      "SELECT T.SCRIPCD, M.SH_NAME, T.RECV, T.DELV, T.QTY, T.STOCKBAL FROM (SELECT SCRIPCD, %3"
                      " FROM %1%4 WHERE SDATE <= :D GROUP BY SCRIPCD) T JOIN %2 M ON M.SH_CODE = T.SCRIPCD")
                      .arg(session.table(QStringLiteral("STOCKTRN")), session.table(QStringLiteral("SHAREMST")),
                           QString::fromLatin1(kRecoSums), dialect::fullScan(session.db().engine()));
    if (ignoreZero) sql += QStringLiteral(" WHERE T.STOCKBAL <> 0");
    sql += QStringLiteral(" ORDER BY T.SCRIPCD");
    return session.db().query(sql, {{QStringLiteral("D"), date}});
}

Result settlementWiseStock(Session& session, bool ignoreZero)
{
    const auto para = session.db().first(
        QStringLiteral("SELECT BROKACCOUNT FROM %1 LIMIT 1").arg(session.table(QStringLiteral("PARA"))));
    const QString brok = para ? para->text(0) : QString();
    // An entry without an account code counts as the broker's (the bank's) when that code is
    // empty too.
    QString sql = QStringLiteral(
                      "SELECT SDATE, SETTNO, ROUND(SUM(STOCKBAL), 3) AS STOCK, ROUND(SUM(BROK), 3) AS BROK,"
                      " ROUND(SUM(BANK), 3) AS BANK FROM (SELECT S.SDATE, S.SETTNO,"
                      " NVL(S.CREDIT, 0) - NVL(S.DEBIT, 0) AS STOCKBAL,"
                      " CASE WHEN S.CLIENTCD = :BROK OR (S.CLIENTCD IS NULL AND :BROK IS NULL)"
                      " THEN NVL(S.CREDIT, 0) - NVL(S.DEBIT, 0) ELSE 0 END AS BROK,"
                      " CASE WHEN S.CLIENTCD = N.CLGBANK OR (S.CLIENTCD IS NULL AND N.CLGBANK IS NULL)"
                      " THEN NVL(S.CREDIT, 0) - NVL(S.DEBIT, 0) ELSE 0 END AS BANK"
                      " FROM %1 S JOIN %2 N ON N.STN_CODE = SUBSTR(S.SETTNO, 1, 1)) T GROUP BY SDATE, SETTNO")
                      .arg(session.table(QStringLiteral("STOCKTRN")), session.table(QStringLiteral("STNMAST")));
    if (ignoreZero) sql += QStringLiteral(" HAVING ROUND(SUM(STOCKBAL), 3) <> 0");
    sql += QStringLiteral(" ORDER BY SDATE, SETTNO");
    return session.db().query(sql, {{QStringLiteral("BROK"), brok}});
}

Result scripStockDetail(Session& session, const QString& scrip, bool ignoreZero)
{
    QString sql = QStringLiteral(
                      "SELECT T.SCRIPCD, M.SH_NAME, T.SDATE, T.SETTNO, T.RECV, T.DELV, T.QTY, T.STOCKBAL FROM"
                      " (SELECT SCRIPCD, SDATE, SETTNO, %3 FROM %1 WHERE SCRIPCD = :SCRIP GROUP BY SCRIPCD, SDATE, SETTNO) T"
                      " JOIN %2 M ON T.SCRIPCD = M.SH_CODE")
                      .arg(session.table(QStringLiteral("STOCKTRN")), session.table(QStringLiteral("SHAREMST")),
                           QString::fromLatin1(kRecoSums));
    if (ignoreZero) sql += QStringLiteral(" WHERE T.STOCKBAL <> 0");
    sql += QStringLiteral(" ORDER BY T.SDATE, T.SETTNO");
    return session.db().query(sql, {{QStringLiteral("SCRIP"), scrip}});
}

}  // namespace tamvex::stock
