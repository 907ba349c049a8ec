#include "balance_report/files/BalanceViews.h"

#include <QStringList>

#include "balance_report/tables/BalanceTables.h"
#include "core/session/Session.h"
#include "daily_collateral/tables/BrokerTables.h"

namespace tamvex::balance {

QString segmentFilter(const QString& column, const QString& segments, Binds& binds)
{
    if (segments.isEmpty()) return {};
    QStringList names;
    const QStringList pieces = segments.split(QLatin1Char(','));
    for (int i = 0; i < pieces.size(); ++i) {
        const QString name = QStringLiteral("SEG%1").arg(i);
        names << QLatin1Char(':') + name;
        binds.push_back({name, pieces[i]});
    }
    return QStringLiteral(" AND %1 IN (%2)").arg(column, names.join(QStringLiteral(", ")));
}

ViewQuery showCalcQuery(Session& session, const QDate& date, const QString& segments)
{
    ensureTable(session, kEnPeakFinalN);
    ViewQuery q;
    q.binds = {{QStringLiteral("D"), date}};
    const QString filter = segmentFilter(QStringLiteral("EXCH"), segments, q.binds);
    q.sql = QStringLiteral("SELECT * FROM %1 WHERE WDATE = :D%2 ORDER BY EXCH, CLIENTCD").arg(session.table(kEnPeakFinalN.name), filter);
    return q;
}

ViewQuery showFormatQuery(Session& session, const QDate& date, const QString& segments, bool commodity)
{
    ensureTable(session, kEnPeakFinalN);
    ensureTable(session, daily::kSelfCc);
    ViewQuery q;
    q.binds = {{QStringLiteral("D"), date}};
    const QString filter = segmentFilter(QStringLiteral("F.EXCH"), segments, q.binds);
    const QString cp = commodity ? QStringLiteral("CAST(NULL AS VARCHAR(20))") : QStringLiteral("P.CPCODE");
    const QString cli = commodity ? QStringLiteral("F.CLIENTCD") : QStringLiteral("NVL(P.SHORTNM, F.CLIENTCD)");
    const QString kavro = !commodity && session.companyLike(QStringLiteral("KAVRO")) ? QStringLiteral(" AND P.CPCODE IS NULL") : QString();
    q.sql = QStringLiteral(
                "SELECT TO_CHAR(F.WDATE, 'DD-Mon-YYYY') \"CURRENT DATE\","
                " CASE WHEN F.EXCH IN ('MCX', 'NCDEX', 'ICEX', 'NCOM', 'BCOM') THEN 'CO' ELSE F.EXCH END SEGMENT,"
                " S.MEMID \"CM CODE\", S.MEMID \"TM CODE\", %4 \"CP CODE\","
                " CASE WHEN F.ACTYPE = 'P' THEN NULL ELSE %5 END \"CLI CODE\", F.ACTYPE \"ACCOUNT TYPE\", F.BALMAX AMOUNT,"
                " CAST(NULL AS VARCHAR(1)) FILLER1, CAST(NULL AS VARCHAR(1)) FILLER2, CAST(NULL AS VARCHAR(1)) FILLER3,"
                " CAST(NULL AS VARCHAR(1)) FILLER4, CAST(NULL AS VARCHAR(1)) FILLER5, CAST(NULL AS VARCHAR(1)) FILLER6, 'U' ACTION"
                " FROM %1 F JOIN %2 S ON S.EXCHANGE = F.EXCH LEFT JOIN %3 P ON P.PAR_CODE = F.CLIENTCD"
                " WHERE F.WDATE = :D AND F.BALMAX IS NOT NULL AND F.BALMAX <> 0%6%7 ORDER BY F.EXCH, F.CLIENTCD")
                .arg(session.table(kEnPeakFinalN.name), session.table(daily::kSelfCc.name), session.table(QStringLiteral("PARTYMST")),
                     cp, cli, kavro, filter);
    return q;
}

QString gridExportName(const QString& exch, const QString& memberId, const QDate& date)
{
    const QString name = memberId + QLatin1Char('_') + date.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".csv");
    return exch == QLatin1String("NCL") ? name : QStringLiteral("ICCCOLL_") + name;
}

}  // namespace tamvex::balance
