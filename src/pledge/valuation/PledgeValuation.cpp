#include "pledge/valuation/PledgeValuation.h"

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "core/valuation/HoldingValuation.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::pledge {

QString valuationYearTitle(Session& session)
{
    const std::optional<Row> r =
        session.db().first(QStringLiteral("SELECT FINYRFROM, FINYRTO FROM %1 LIMIT 1").arg(session.table(QStringLiteral("PARA"))));
    const auto year = [&](int i) { return r ? r->date(i).toString(QStringLiteral("yyyy")) : QString(); };
    return QStringLiteral("Pledge Holding Summary for the Financial Year : %1-%2").arg(year(0), year(1));
}

QString valuationDpTitle(Session& session)
{
    const Settings& s = session.settings();
    return QStringLiteral("DP ID : %1   DP CODE : %2")
        .arg(s.value(QStringLiteral("Firms/NsdlDpId")), s.value(QStringLiteral("Firms/CdslDpCode")));
}

Result pledgeValuationRows(Session& session, const ValuationOptions& o)
{
    const valuation::ScripRates rates{
        session.table(QStringLiteral("RATEFILE")), session.table(QStringLiteral("CLGRATE")),
        valuation::RateKey::settlementsStartingOn(session.db(), session.table(QStringLiteral("SETTFILE")), o.closeRateDate,
                                                  QStringLiteral("NN"), QStringLiteral("BR"))};
    const QString rate = valuation::price(rates);
    const QString sql =
        QStringLiteral("SELECT D.ISINCODE, D.SCRIPCD, SH.SH_NAME, D.CLIENTCD, D.DPCODE, P.PAR_NAME, SUM(NVL(D.DEBIT, 0)) AS GROSS,"
                       " SUM(NVL(D.CREDIT, 0)) AS UNPLEDGE, SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)) AS NET, %1 AS RATE,"
                       " ROUND(%1 * SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)), 2) AS VALUE"
                       " FROM %2 D JOIN %3 SH ON SH.SH_CODE = D.SCRIPCD JOIN %4 P ON P.PAR_CODE = D.CLIENTTO%5"
                       " WHERE D.TRXTYPE = 'L' AND (D.ACNO = :DP OR D.DPCODE = :DP) AND D.DDATE <= :ASON"
                       " GROUP BY D.ISINCODE, D.SCRIPCD, SH.SH_NAME, D.CLIENTCD, D.DPCODE, P.PAR_NAME, R.CLOS, C.CLG_RATE"
                       " ORDER BY D.SCRIPCD, P.PAR_NAME, D.CLIENTCD NULLS LAST, D.DPCODE NULLS LAST")
            .arg(rate, session.table(QStringLiteral("DEMATLGR")), session.table(QStringLiteral("SHAREMST")),
                 session.table(QStringLiteral("PARTYMST")), valuation::rateJoins(rates, QStringLiteral("D.SCRIPCD")));
    Binds binds{{QStringLiteral("DP"), o.dpId}, {QStringLiteral("ASON"), o.asOn}};
    valuation::addRateBinds(rates, binds);
    return session.db().query(sql, binds);
}

}  // namespace tamvex::pledge
