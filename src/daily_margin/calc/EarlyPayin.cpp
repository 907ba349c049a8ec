#include "daily_margin/calc/EarlyPayin.h"

#include <QStringList>

#include "core/session/Session.h"
#include "daily_margin/DailyMarginTables.h"
#include "platform/db/Db.h"

namespace tamvex::dmargin {

QStringList epiSettlements(const QString& settNo)
{
    const QString s = settNo.mid(2, 4);
    return {QStringLiteral("NG") + s, QStringLiteral("NU") + s};
}

namespace {

// A member's movements matched with the client's sale of the scrip: quantity capped by the
// sold quantity (empty without a sale), rate the average sale rate.
QString capped(const QString& movements, const QString& client, const QString& sales)
{
    return QStringLiteral("SELECT M.%2 AS CODE, CASE WHEN S.QTY1 IS NULL OR M.QTY IS NULL THEN NULL"
                          " WHEN M.QTY < S.QTY1 THEN M.QTY ELSE S.QTY1 END AS QTY, ROUND(S.AVGRT, 9) AS RT"
                          " FROM (%1) M LEFT JOIN (%3) S ON S.CLIENT = M.%2 AND S.SCRIP = M.SCRIPCD")
        .arg(movements, client, sales);
}

}  // namespace

qint64 SHOW_BLOCK(Session& session, const QDate& runDate, const QString& settNo)
{
    Db& db = session.db();
    emptyTempTable(db, kEpiCalc);
    const QString lgr = session.table(QStringLiteral("DEMATLGR"));
    const QString account = QStringLiteral("NVL(L.CLIENTTO, L.CLIENTCD)");
    const QString common = QStringLiteral("L.SETTNO IN (:NG, :NU) AND L.SCROLLDATE = :D AND L.TRXTYPE IN ('B', 'C')");
    const QString flagged = QStringLiteral("(L.REMARK IN ('EDIS', 'CUSA') OR L.TRX_FLAG = 'DP89')");
    // The average sale rate; "* 1.0" keeps SQLite from dividing whole numbers as integers.
    const QString sales = QStringLiteral(
                              "SELECT TRN_CLIENTCD AS CLIENT, TRN_SCRIP AS SCRIP, ABS(SUM(TRN_QTY)) AS QTY1,"
                              " ABS(SUM(TRN_QTY * TRN_MKTRATE)) * 1.0 / ABS(SUM(TRN_QTY)) AS AVGRT FROM %1"
                              " WHERE TRN_BROKTYPE = 'DL' AND TRN_SETTNO IN (:NG, :NU) AND TRN_QTY < 0 AND TRN_CLIENTCD <> 'CNSE'"
                              " GROUP BY TRN_CLIENTCD, TRN_SCRIP")
                              .arg(session.table(QStringLiteral("TRNMAST_SUMM")));
    const QString own = QStringLiteral("SELECT %1 AS ACCT, L.SCRIPCD, L.SETTNO, SUM(NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0)) AS QTY"
                                       " FROM %2 L WHERE %3 AND %4 AND %1 NOT LIKE 'M-%' GROUP BY %1, L.SCRIPCD, L.SETTNO")
                            .arg(account, lgr);
    const QString memberA = own.arg(flagged, common);
    const QString memberB =
        own.arg(QStringLiteral("L.REMARK IS NULL AND L.TRX_FLAG IS NULL AND L.SCROLLDATE <= L.DDATE"), common);
    const QString memberC = QStringLiteral("SELECT P.PAR_CODE, L.SCRIPCD, L.SETTNO, SUM(NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0)) AS QTY"
                                           " FROM %2 L JOIN %3 P ON P.MGNCODE = %1"
                                           " WHERE %4 AND %5 AND %1 LIKE 'M-%' GROUP BY %1, P.PAR_CODE, L.SCRIPCD, L.SETTNO")
                                .arg(account, lgr, session.table(QStringLiteral("PARTYMST")), flagged, common);
    const QString rows = capped(memberA, QStringLiteral("ACCT"), sales) + QStringLiteral(" UNION ALL ") +
                         capped(memberB, QStringLiteral("ACCT"), sales) + QStringLiteral(" UNION ALL ") +
                         capped(memberC, QStringLiteral("PAR_CODE"), sales);
    const QStringList sett = epiSettlements(settNo);
    return db.exec(QStringLiteral("INSERT INTO EPI_CALC (CODE, AMT, PER_80, PER_20)"
                                  " SELECT CODE, ROUND(SUM(V * 0.80), 2), ROUND(SUM(V * 0.80), 2), ROUND(SUM(V) - SUM(V * 0.80), 2)"
                                  " FROM (SELECT CODE, QTY * NVL(RT, 0) AS V FROM (%1) R) X GROUP BY CODE")
                       .arg(rows),
                   {{QStringLiteral("D"), runDate}, {QStringLiteral("NG"), sett[0]}, {QStringLiteral("NU"), sett[1]}});
}

}  // namespace tamvex::dmargin
