#include "supervision/collateral/EpiMtfBalances.h"

#include "core/session/Session.h"
#include "supervision/BalanceOptions.h"
#include "supervision/balances/BalanceSources.h"

namespace tamvex {

using namespace balance;

void ECODEBAL(Session& session, const BalanceOptions& options)
{
    Context ctx(session, options);
    const QString select =
        QStringLiteral("SELECT :ASON AS WDATE, E.CODE AS CODE, ROUND(SUM(E.BAL), 2) AS BAL FROM ("
                       "SELECT A.PAR_CODE AS CODE, SUM(%1) AS BAL FROM %2 B JOIN %3 A"
                       " ON A.PAR_CODE = SUBSTR(B.PARTY_CD, 3, LENGTH(B.PARTY_CD) - 2)"
                       " WHERE B.WDATE <= :ASON AND B.PARTY_CD LIKE 'E-%' AND NVL(B.CHQNO, 'A') = 'EPI'%4"
                       " GROUP BY A.PAR_CODE) E GROUP BY E.CODE")
            .arg(amount(QStringLiteral("B")), ctx.t(QStringLiteral("PARTYTRN")), ctx.t(QStringLiteral("PARTYMST")),
                 ctx.filters(QStringLiteral("A"), ProCodes));
    replaceRows(ctx, QStringLiteral("E_CODE"), QStringLiteral("E_CODE_TEMP"),
                {QStringLiteral("WDATE"), QStringLiteral("CODE"), QStringLiteral("BAL")}, select, ctx.binds());
}

void MTFBAL(Session& session, const BalanceOptions& options)
{
    Context ctx(session, options);
    const QString a = QStringLiteral("A");
    const QString clients = ctx.clientScope(a) + ctx.filters(a, kAllFilters & ~NoTmBranch) + tmBranch(ctx, a);
    const QString sum = QStringLiteral("SUM(%1)").arg(amount(QStringLiteral("B"))), zero = QStringLiteral("0");
    auto account = [&](const char* column, const QString& mtf, const QString& coll) {
        return QStringLiteral("SELECT A.PAR_CODE AS CODE, %1 AS MTF, %2 AS COLL FROM %3 A JOIN %4 B ON B.PARTY_CD = A.%5"
                              " WHERE B.WDATE <= :ASON AND %6 AND %7 GROUP BY A.PAR_CODE")
            .arg(mtf, coll, ctx.t(QStringLiteral("PARTYMST")), ctx.t(QStringLiteral("PARTYTRN")), QLatin1String(column),
                 scripNotIn(QStringLiteral("B"), kMarginScrips), clients);
    };
    const QString select = QStringLiteral("SELECT :ASON AS WDATE, U.CODE AS CODE, ROUND(SUM(U.MTF), 2) AS MTF,"
                                          " ROUND(SUM(U.COLL), 2) AS COLL FROM (%1 UNION ALL %2) U GROUP BY U.CODE")
                               .arg(account("MGNCODE", sum, zero), account("COLLCODE", zero, sum));
    replaceRows(ctx, QStringLiteral("EN_MTFCOLL"), QStringLiteral("EN_MTFCOLL_TEMP"),
                {QStringLiteral("WDATE"), QStringLiteral("CODE"), QStringLiteral("MTF"), QStringLiteral("COLL")}, select,
                ctx.binds());
}

}  // namespace tamvex
