// ord 2: the clients' net debtors and creditors of the date; ord 5: the net ledger balance
// of the PRO codes over the owner's and the linked ledgers.
#include "core/session/Session.h"
#include "supervision/balances/BalanceSources.h"
#include "supervision/trial/TrialComposer.h"

namespace tamvex::trial {

void netBalanceLines(Composer& c)
{
    c.add(QStringLiteral("SELECT 2 AS ORD, 'Net Debtors/Creditors Summary' AS GR, '#' AS CODE, N.NAME AS NAME, SUM(N.BAL) AS BAL"
                         " FROM (SELECT CASE WHEN SUM(D.BAL) < 0 THEN 'Debtors' ELSE 'Creditors' END AS NAME, SUM(D.BAL) AS BAL"
                         " FROM %1 D WHERE D.WDATE = :ASON GROUP BY D.CODE HAVING ROUND(SUM(D.BAL), 2) <> 0) N GROUP BY N.NAME")
              .arg(c.clientTable()));
}

void proBalanceLine(Composer& c)
{
    const Session& s = c.session();
    const QString b = QStringLiteral("B");
    auto member = [&](const QString& master, const QString& ledger, const QString& tags) {
        return QStringLiteral("SELECT A.PAR_CODE AS CODE, SUM(%1) AS BAL FROM %2 A JOIN %3 B ON B.PARTY_CD = A.PAR_CODE"
                              " WHERE B.WDATE <= :ASON AND %4 AND %5%6 GROUP BY A.PAR_CODE HAVING ROUND(SUM(%1), 2) <> 0")
            .arg(balance::amount(b), master, ledger, balance::groupTest(QStringLiteral("A")), tags, c.proOnly(QStringLiteral("A.PAR_CODE")));
    };
    QStringList members = {member(c.t("PARTYMST"), c.t("PARTYTRN"), c.mainTags(b))};
    if (!c.commodity()) {
        if (c.hasCurrency())
            members << member(c.at("CUPARTYMST", s.gCurrLink, s.gCurrDbUser), c.at("PARTYTRN", s.gCurrLink, s.gCurrDbUser),
                              c.currencyTags(b));
        if (c.hasFo()) members << member(c.at("PARTYMST", s.gFoLink, s.USER), c.at("PARTYTRN", s.gFoLink, s.USER), c.mainTags(b));
        if (c.hasBse()) members << member(c.at("PARTYMST", s.gBseLink, s.USER), c.at("PARTYTRN", s.gBseLink, s.USER), c.mainTags(b));
        if (c.hasCommodity())
            members << member(c.at("PARTYMST", s.gComLink, s.gComDbUser), c.at("PARTYTRN", s.gComLink, s.gComDbUser), c.mainTags(b));
    }
    c.add(signedTotal(5, "PRO Net Debtors/Creditors Summary", members));
}

}  // namespace tamvex::trial
