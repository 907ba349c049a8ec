#include "peak_margin/CmMarginUpdate.h"

#include <QStringList>

#include "core/rules/ReplaceRows.h"
#include "core/schema/TempTable.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/MarginImportTables.h"
#include "platform/db/Db.h"

namespace tamvex::peak {

namespace {

const TempTable kCmMarginTemp{"CMMARGIN_TEMP", "CD VARCHAR2(25), CMMRG NUMBER", {{"CMMARGIN_TEMP_IX1", "CD"}}};

struct Legs {
    QString ctes;    // TR<k>, G<k>, RT<k>, OW<k>
    QString values;  // one row (CD, V) per value
};

// The legs of one trade date, bound as :<k>. The working date counts the settlement types
// "NN", "NG" (net) and "NW", "NU" (by trade); the previous bill date "NN" and "NW".
Legs legs(Session& session, const QString& k, bool working)
{
    const QString all = working ? QStringLiteral("'NN', 'NG', 'NW', 'NU'") : QStringLiteral("'NN', 'NW'");
    const QString net = working ? QStringLiteral("'NN', 'NG'") : QStringLiteral("'NN'");
    const QString byTrade = working ? QStringLiteral("'NW', 'NU'") : QStringLiteral("'NW'");
    Legs l;
    l.ctes = QStringLiteral(
                 // The date's trades that count.
                 "TR%1 AS (SELECT T.TRN_SETTNO AS S, SUBSTR(T.TRN_SETTNO, 1, 2) AS TY, T.TRN_CLIENTCD AS CD, T.TRN_SCRIP AS SC,"
                 " T.TRN_QTY AS Q, T.TRN_MKTRATE AS R FROM %2 T WHERE T.TRN_DATE = :%1 AND T.TRN_CLIENTCD <> 'CNSE'"
                 " AND SUBSTR(T.TRN_SETTNO, 1, 2) IN (%3) AND EXISTS (SELECT 1 FROM %4 H WHERE H.SH_CODE = T.TRN_SCRIP)),"
                 // Per settlement, client and scrip: the net sums, the purchases, the sales.
                 " G%1 AS (SELECT TY, CD, SC, SUM(Q) AS QS, SUM(Q * R) AS V, SUM(CASE WHEN Q > 0 THEN Q * R END) AS BV,"
                 " SUM(CASE WHEN Q < 0 THEN Q END) AS SQ, SUM(CASE WHEN Q < 0 THEN Q * R END) AS SV FROM TR%1 GROUP BY S, TY, CD, SC),"
                 // The sale rates.
                 " RT%1 AS (SELECT CD, SC, ROUND(V * 1.0 / QS, 2) AS RATE FROM G%1 WHERE TY IN (%5) AND QS < 0"
                 " UNION ALL SELECT CD, SC, ROUND(SV * 1.0 / SQ, 2) FROM G%1 WHERE TY IN (%6) AND SQ < 0),"
                 // What each client still owes of each scrip: the billed obligations less the early pay-in.
                 " OW%1 AS (SELECT L.CLIENTCD AS CD, L.SCRIPCD AS SC, SUM(CASE WHEN L.SCROLLNO IS NULL THEN -COALESCE(L.DEBIT, 0)"
                 " WHEN L.EARLY_PAYIN = 'E' THEN COALESCE(L.CREDIT, 0) - COALESCE(L.DEBIT, 0) ELSE 0 END) AS QTY FROM %7 L"
                 " WHERE L.TRXTYPE = 'C' AND L.SETTNO IN (SELECT F.SETTNO FROM %8 F WHERE F.PERIODFROM = :%1"
                 " AND SUBSTR(F.SETTNO, 1, 2) IN (%3)) GROUP BY L.CLIENTCD, L.SCRIPCD)")
                 .arg(k, session.table(QStringLiteral("TRNMAST")), all, session.table(QStringLiteral("SHAREMST")), net, byTrade,
                      session.table(QStringLiteral("DEMATLGR")), session.table(QStringLiteral("SETTFILE")));
    l.values = QStringLiteral(
                   "SELECT CD, ROUND(ABS(V) / 5.0, 2) AS V FROM G%1 WHERE TY IN (%2) AND QS > 0"
                   " UNION ALL SELECT CD, ROUND(BV / 5.0, 2) FROM G%1 WHERE TY IN (%3) AND BV IS NOT NULL"
                   " UNION ALL SELECT O.CD, ABS(O.QTY * R.RATE) / 5.0 FROM OW%1 O JOIN RT%1 R ON R.CD = O.CD AND R.SC = O.SC"
                   " WHERE O.QTY < 0")
                   .arg(k, net, byTrade);
    return l;
}

}  // namespace

qint64 updateCmMargin(Session& session, const QDate& date, const QDate& previousBillDate)
{
    if (!date.isValid()) return 0;
    const OwnTable& nmassTable = daily::kEnNmass;
    ensureTable(session, nmassTable);
    Db& db = session.db();
    ensureTempTable(db, kCmMarginTemp);
    const QString nmass = session.table(QString::fromLatin1(nmassTable.name));
    QStringList ctes, values;
    Binds binds{{QStringLiteral("D"), date}};
    const Legs working = legs(session, QStringLiteral("D"), true);
    ctes << working.ctes;
    values << working.values;
    if (previousBillDate.isValid()) {
        const Legs previous = legs(session, QStringLiteral("P"), false);
        ctes << previous.ctes;
        values << previous.values;
        binds.push_back({QStringLiteral("P"), previousBillDate});
    }
    Transaction tx(db);
    RowReplace(session, {QStringLiteral("the CM margin update"), runDateText(date)}).lock(nmass, dateKey(date, QStringLiteral("CM")));
    emptyTempTable(db, kCmMarginTemp);
    db.exec(QStringLiteral("INSERT INTO %1 (CD, CMMRG) WITH %2 SELECT CD, SUM(V) FROM (%3) X GROUP BY CD")
                .arg(QString::fromLatin1(kCmMarginTemp.name), ctes.join(QStringLiteral(", ")), values.join(QStringLiteral(" UNION ALL "))),
            binds);
    indexTempTable(db, kCmMarginTemp);
    const qint64 written = db.exec(QStringLiteral("UPDATE %1 AS N SET TOTAL_MARGIN = (SELECT ROUND(C.CMMRG, 2) FROM %2 C WHERE C.CD = N.CODE)"
                                                  " WHERE N.WDATE = :D AND N.SEGMENT = 'CM'")
                                       .arg(nmass, QString::fromLatin1(kCmMarginTemp.name)),
                                   {{QStringLiteral("D"), date}});
    tx.commit();
    return written;
}

}  // namespace tamvex::peak
