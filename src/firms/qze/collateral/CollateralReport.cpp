#include "firms/qze/collateral/CollateralReport.h"

#include <QStringList>

#include "core/session/Session.h"
#include "platform/db/Names.h"

namespace tamvex::qze::collateral {

namespace {

QString rk(const char* name) { return QString::fromLatin1(name); }

// SUM(CASE WHEN TYPE = '<type>' THEN <col> ELSE 0 END) AS <name>
QString typed(const char* type, const char* col, const char* name)
{
    return QStringLiteral("SUM(CASE WHEN TYPE = '%1' THEN %2 ELSE 0 END) AS %3")
        .arg(QLatin1String(type), QLatin1String(col), QLatin1String(name));
}

}  // namespace


Statement branchView(Session& session, const ReportOptions& o)
{
    const QString balances =
        QStringLiteral("SELECT LINKCODE, %1, %2, 0 AS MARGIN_FULL, 0 AS MARGIN_VAR, %3, %4, 0 AS MG02_FULL, 0 AS MG02_VAR, %5, %6,"
                       " 0 AS BMC_FULL, 0 AS BMC_VAR FROM %7 WHERE WDATE = :D AND NVL(SEGMENT, 'NSE') = :EXCH GROUP BY LINKCODE")
            .arg(typed("FODAILYMARGINCODE", "FUND", "MARGIN"), typed("FODAILYMARGINCODE", "FDR", "MARGIN_FDR"),
                 typed("FODAILYDIFFCODE", "FUND", "MG02"), typed("FODAILYDIFFCODE", "FDR", "MG02_FDR"),
                 typed("MARGINACCOUNT", "FUND", "BMC"), typed("MARGINACCOUNT", "FDR", "BMC_FDR"), session.table(rk("COL_BAL")));
    const QString stock =
        QStringLiteral("SELECT LINKCODE, 0, 0, %1, %2, 0, 0, %3, %4, 0, 0, %5, %6 FROM %7"
                       " WHERE WDATE = :D AND NVL(SEGMENT, 'N') = SUBSTR(:EXCH, 1, 1) GROUP BY LINKCODE")
            .arg(typed("FODAILYMARGINCODE", "STOCKVAL", "MARGIN_FULL"), typed("FODAILYMARGINCODE", "VALUE2", "MARGIN_VAR"),
                 typed("FODAILYDIFFCODE", "STOCKVAL", "MG02_FULL"), typed("FODAILYDIFFCODE", "VALUE2", "MG02_VAR"),
                 typed("MARGINACCOUNT", "STOCKVAL", "BMC_FULL"), typed("MARGINACCOUNT", "VALUE2", "BMC_VAR"),
                 session.table(rk("COL_SEC")));
    Binds binds{{rk("D"), o.date}, {rk("EXCH"), o.exch}, {rk("SEG"), o.segment}};
    QString filter;
    if (!o.code.isEmpty()) {
        filter += QStringLiteral(" AND P.PAR_CODE = :CODE");
        binds.push_back({rk("CODE"), o.code});
    }
    if (!o.branch.isEmpty()) {
        filter += QStringLiteral(" AND P.BRANCHIND = :BR");
        binds.push_back({rk("BR"), o.branch});
    }
    const QString sql =
        QStringLiteral(
            "SELECT P.PAR_CODE, P.PAR_NAME, CAST(:EXCH AS VARCHAR(10)) AS EXCH, CAST(:SEG AS VARCHAR(50)) AS SEGMENT,"
            " ROUND(SUM(U.MARGIN), 2) AS MARGIN, ROUND(SUM(U.MARGIN_FDR), 2) AS MARGIN_FDR, ROUND(SUM(U.MARGIN_FULL), 2) AS MARGIN_FULL, ROUND(SUM(U.MARGIN_VAR), 2) AS MARGIN_VAR,"
            " ROUND(SUM(U.MG02), 2) AS MG02, ROUND(SUM(U.MG02_FDR), 2) AS MG02_FDR, ROUND(SUM(U.MG02_FULL), 2) AS MG02_FULL, ROUND(SUM(U.MG02_VAR), 2) AS MG02_VAR,"
            " ROUND(SUM(U.BMC), 2) AS BMC, ROUND(SUM(U.BMC_FDR), 2) AS BMC_FDR, ROUND(SUM(U.BMC_FULL), 2) AS BMC_FULL, ROUND(SUM(U.BMC_VAR), 2) AS BMC_VAR,"
            " ROUND(SUM(U.MARGIN + U.MARGIN_FDR + U.MG02 + U.MG02_FDR + U.BMC + U.BMC_FDR + U.MARGIN_FULL + U.MG02_FULL + U.BMC_FULL), 2) AS TOT_FULL,"
            " ROUND(SUM(U.MARGIN + U.MARGIN_FDR + U.MG02 + U.MG02_FDR + U.BMC + U.BMC_FDR + U.MARGIN_VAR + U.MG02_VAR + U.BMC_VAR), 2) AS TOT_VAR"
            " FROM (%1 UNION ALL %2) U JOIN %3 P ON P.PAR_CODE = U.LINKCODE WHERE P.PAR_CODE LIKE '%BR'%4"
            " GROUP BY P.PAR_CODE, P.PAR_NAME")
            .arg(balances, stock, session.table(rk("PARTYMST")), filter);
    return {sql, binds};
}

Statement marginView(Session& session, const QDate& date)
{
    auto fdr = [](const char* segment, const char* name) {
        return QStringLiteral("SUM(CASE WHEN TYPE = 'FOLINKCODE' AND SEGMENT = '%1' THEN FDR ELSE 0 END) AS %2")
            .arg(QLatin1String(segment), QLatin1String(name));
    };
    const QString sql =
        QStringLiteral(
            "SELECT P.PAR_CODE, P.PAR_NAME, 'MARGIN' AS COLL_TYPE, ROUND(SUM(U.MARGIN_CASH), 2) AS MARGIN_CASH, ROUND(SUM(U.NFO_FDR), 2) AS NFO_FDR,"
            " ROUND(SUM(U.NSE_FDR), 2) AS NSE_FDR, ROUND(SUM(U.BSE_FDR), 2) AS BSE_FDR, ROUND(SUM(U.NSESX_FDR), 2) AS NSESX_FDR, ROUND(SUM(U.MARGIN_FULL), 2) AS MARGIN_FULL,"
            " ROUND(SUM(U.MARGIN_VAR), 2) AS MARGIN_VAR FROM ("
            "SELECT LINKCODE, %1, %2, %3, %4, %5, 0 AS MARGIN_FULL, 0 AS MARGIN_VAR FROM %6 WHERE WDATE = :D GROUP BY LINKCODE"
            " UNION ALL SELECT LINKCODE, 0, 0, 0, 0, 0, %7, %8 FROM %9 WHERE WDATE = :D AND NVL(SEGMENT, 'N') = 'N' GROUP BY LINKCODE"
            ") U JOIN %10 P ON P.PAR_CODE = U.LINKCODE GROUP BY P.PAR_CODE, P.PAR_NAME"
            " HAVING ROUND(SUM(U.MARGIN_CASH) + SUM(U.NFO_FDR) + SUM(U.NSE_FDR) + SUM(U.BSE_FDR) + SUM(U.NSESX_FDR) + SUM(U.MARGIN_FULL), 2) <> 0")
            .arg(typed("FOLINKCODE", "FUND", "MARGIN_CASH"), fdr("NFO", "NFO_FDR"), fdr("NSE", "NSE_FDR"), fdr("BSE", "BSE_FDR"),
                 fdr("NSE-SX", "NSESX_FDR"), session.table(rk("COL_BAL")), typed("FOLINKCODE", "STOCKVAL", "MARGIN_FULL"),
                 typed("FOLINKCODE", "VALUE2", "MARGIN_VAR"), session.table(rk("COL_SEC")), session.table(rk("PARTYMST")));
    return {sql, {{rk("D"), date}}};
}

std::optional<Drill> drillOf(int column, const QString& exch)
{
    const bool nse = exch == QLatin1String("NSE");
    switch (column) {
    case 6: return Drill{Drill::Kind::FdEntries, nse ? rk("FODAILYMARGINCODE") : rk("FOLINKCODE")};
    case 10: return Drill{Drill::Kind::FdEntries, rk("FODAILYDIFFCODE")};
    case 14: return Drill{Drill::Kind::FdEntries, rk("MARGINACCOUNT")};
    case 7:
    case 8: return Drill{Drill::Kind::Holdings, nse ? rk("FODAILYMARGINCODE") : rk("FOLINKCODE")};
    case 11:
    case 12: return Drill{Drill::Kind::Holdings, rk("FODAILYDIFFCODE")};
    case 15:
    case 16: return Drill{Drill::Kind::Holdings, rk("MARGINACCOUNT")};
    default: return std::nullopt;
    }
}

Statement fdEntries(Session& session, const ReportOptions& o, const QString& branchAccount, const QString& linkColumn)
{
    const QString sql =
        QStringLiteral(
            "SELECT T.WDATE, T.PARTY_CD, T.NARR, T.BILLNO, T.CHQNO, NVL(T.DEBIT, 0) AS DEBIT, NVL(T.CREDIT, 0) AS CREDIT,"
            " ROUND(SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) OVER (PARTITION BY T.PARTY_CD ORDER BY T.WDATE, T.CONTROLNO"
            " ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW), 2) AS RUNBAL"
            " FROM %1 T JOIN %2 P ON P.%3 = T.PARTY_CD WHERE P.PAR_CODE = :CODE AND T.WDATE <= :D AND T.BILLNO LIKE 'FDR%'"
            " AND NVL(T.SEGMENT, 'NSE') = :EXCH ORDER BY T.WDATE, T.CONTROLNO")
            .arg(session.table(rk("PARTYTRN")), session.table(rk("PARTYMST")), Ident(linkColumn));
    return {sql, {{rk("CODE"), branchAccount}, {rk("D"), o.date}, {rk("EXCH"), o.exch}}};
}

Statement holdings(Session& session, const ReportOptions& o, const QString& branchAccount, const QString& linkType)
{
    const QString sql = QStringLiteral(
                            "SELECT CODE, SH_NAME, ISINCODE, STOCK, RATE, VAR, STOCKVAL AS STK_FULL, VALUE2 AS STK_VAR FROM %1"
                            " WHERE WDATE = :D AND NVL(SEGMENT, 'N') = SUBSTR(:EXCH, 1, 1) AND TYPE = :TYPE AND LINKCODE = :CODE")
                            .arg(session.table(rk("COL_SEC")));
    return {sql, {{rk("D"), o.date}, {rk("EXCH"), o.exch}, {rk("TYPE"), linkType}, {rk("CODE"), branchAccount}}};
}

}  // namespace tamvex::qze::collateral
