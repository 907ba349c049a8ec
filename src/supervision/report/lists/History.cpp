#include "supervision/report/lists/History.h"

#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Catalog.h"
#include "supervision/report/ReportTables.h"
#include "supervision/report/statement/Statement.h"
#include "supervision/report/statement/UploadFiles.h"

namespace tamvex::supv {

QStringList historyHeadings() { return QStringList{QStringLiteral("WDATE")} + statementItemCodes(); }

std::vector<QStringList> historyRows(Session& session, const QDate& from, const QDate& to)
{
    ensureTable(session, kEnhSupervision);
    std::vector<QStringList> out;
    Result r = session.db().query(QStringLiteral("SELECT WDATE, %1 FROM %2 WHERE WDATE >= :F AND WDATE <= :T ORDER BY WDATE")
                                      .arg(statementItemCodes().join(QStringLiteral(", ")),
                                           session.table(QStringLiteral("ENH_SUPERVISION"))),
                                  {{QStringLiteral("F"), from}, {QStringLiteral("T"), to}});
    while (r.next()) {
        const Row& row = r.row();
        QStringList cells{kit::dateText(row.date(0))};
        for (int i = 1; i <= 12; ++i) cells << (row.isNull(i) ? QString() : plainAmount(row.num(i)));
        out.push_back(cells);
    }
    return out;
}

QStringList mcExcludedCodes(Session& session)
{
    const QString setting = session.settings().value(QStringLiteral("Firms/McExcludedCodes"), QStringLiteral("PRO"));
    QStringList codes;
    for (const QString& c : setting.split(QLatin1Char(','))) {
        const QString code = c.trimmed();
        if (!code.isEmpty()) codes << code;
    }
    return codes;
}

ListQuery mcBreakdownQuery(Session& session, const QDate& date)
{
    ensureTable(session, kFoMarginMg17);
    ensureTable(session, kEnStockRplg);
    ListQuery q;
    q.binds.push_back({QStringLiteral("D"), date});
    // The excluded codes, one bind each.
    QStringList marks;
    const QStringList excluded = mcExcludedCodes(session);
    for (int i = 0; i < excluded.size(); ++i) {
        marks << QStringLiteral(":X%1").arg(i);
        q.binds.push_back({QStringLiteral("X%1").arg(i), excluded[i]});
    }
    const QString notExcluded = [&](const char* column) {
        return marks.isEmpty() ? QString()
                               : QStringLiteral(" AND %1 NOT IN (%2)").arg(QLatin1String(column), marks.join(QStringLiteral(", ")));
    }("B.CLIENTCD");
    const QString party = session.table(QStringLiteral("PARTYMST"));

    QStringList parts;
    parts << QStringLiteral("SELECT A.PAR_CODE AS CODE, CASE WHEN B.EXCHANGE = 'NSE'"
                            " THEN NVL(B.VAR_ELM, 0) + NVL(B.EXTREM_LOSS, 0) + NVL(B.MTMLOSS, 0) + NVL(B.ADLMGN, 0)"
                            " ELSE NVL(B.INITMARGIN, 0) + NVL(B.EXTREM_LOSS, 0) + NVL(B.MTMVALUE, 0) + NVL(B.DELVMGN, 0)"
                            " + NVL(B.MTMLOSS, 0) END AS AMT FROM %1 B JOIN %2 A ON A.PAR_CODE = B.CLIENTCD"
                            " WHERE B.WDATE = :D AND B.FILETYPE = 'MG13' AND (B.TYPE = 'MG13' OR B.TYPE IS NULL)%3")
                 .arg(session.table(QStringLiteral("FOMARGIN")), party, notExcluded);
    parts << QStringLiteral("SELECT A.PAR_CODE AS CODE, NVL(B.INITMARGIN, 0) AS AMT FROM %1 B"
                            " JOIN %2 A ON A.PAR_CODE = B.CLIENTCD WHERE B.WDATE = :D%3")
                 .arg(session.table(QStringLiteral("FOMARGIN_MG17")), party, notExcluded);
    if (!session.gCurrLink.isEmpty()) {
        parts << QStringLiteral("SELECT B.CLIENTCD AS CODE, NVL(B.MARGIN, 0) AS AMT FROM %1 B WHERE B.WDATE = :D"
                                " AND B.EXCHANGE IN ('NSE', 'MCX', 'BSE') AND B.FILETYPE IN ('MG13', 'MG17')%2")
                     .arg(session.table(QStringLiteral("CUMARGIN"), session.gCurrLink, session.gCurrDbUser), notExcluded);
        parts << QStringLiteral("SELECT B.CLIENTCD AS CODE, NVL(B.MARGIN, 0) AS AMT FROM %1 B WHERE B.WDATE = :D%2")
                     .arg(session.table(QStringLiteral("CUMARGIN_MG17"), session.gCurrLink, session.gCurrDbUser),
                          notExcluded);
    }
    // The commodity margin: over the commodity link, else in the fixed commodity schema.
    QString commodity;
    if (!session.gComLink.isEmpty())
        commodity = session.table(QStringLiteral("FOMARGIN"), session.gComLink, session.gComDbUser);
    else if (Catalog(session.db()).tableExists(QStringLiteral("COMM"), QStringLiteral("FOMARGIN")))
        commodity = QStringLiteral("COMM.FOMARGIN");
    if (!commodity.isEmpty())
        parts << QStringLiteral("SELECT B.CLIENTCD AS CODE, CASE WHEN B.EXCHANGE = 'NMCE' THEN NVL(B.MARGIN, 0)"
                                " ELSE NVL(B.TOTALMGN, 0) END AS AMT FROM %1 B WHERE B.WDATE = :D AND B.FILETYPE = 'MG13'"
                                " AND B.EXCHANGE IN ('MCX', 'NCDEX', 'ICEX', 'NMCE')%2")
                     .arg(commodity, notExcluded);

    const QString real = session.table(QStringLiteral("DRCRCODE_REAL"));
    q.sql = QStringLiteral(
                "WITH PARTS AS (%1),"
                " REQ AS (SELECT P.CODE, SUM(P.AMT) AS NET_MGR FROM PARTS P"
                " WHERE P.CODE IN (SELECT D.CODE FROM %2 D WHERE D.WDATE = :D AND D.BAL > 0)"
                " GROUP BY P.CODE HAVING SUM(P.AMT) <> 0),"
                " CR AS (SELECT CODE, SUM(BAL) AS BAL FROM %3 WHERE WDATE = :D AND BAL > 0 GROUP BY CODE),"
                " RP AS (SELECT CLIENT AS CODE, SUM(RPLG) AS RPLG FROM %4 WHERE WDATE = :D GROUP BY CLIENT)"
                " SELECT R.WDATE, R.CODE, R.BAL, NVL(Q.NET_MGR, 0) AS NET_MGR, P.RPLG,"
                " CASE WHEN NVL(Q.NET_MGR, 0) - NVL(P.RPLG, 0) < C.BAL THEN GREATEST(NVL(Q.NET_MGR, 0) - NVL(P.RPLG, 0), 0)"
                " ELSE C.BAL END AS MARGIN"
                " FROM %3 R JOIN CR C ON C.CODE = R.CODE LEFT JOIN REQ Q ON Q.CODE = R.CODE LEFT JOIN RP P ON P.CODE = R.CODE"
                " WHERE R.WDATE = :D AND R.BAL > 0 ORDER BY R.CODE")
                .arg(parts.join(QStringLiteral(" UNION ALL ")), session.table(QStringLiteral("DRCRCODE")), real,
                     session.table(QStringLiteral("EN_STOCKRPLG")));
    return q;
}

}  // namespace tamvex::supv
