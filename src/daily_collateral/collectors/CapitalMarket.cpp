#include "daily_collateral/collectors/CapitalMarket.h"

#include "core/session/Session.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/chain/DayRows.h"
#include "daily_collateral/chain/Prerequisites.h"
#include "daily_collateral/collectors/BrokerCollateral.h"
#include "daily_collateral/collectors/StagingRun.h"
#include "daily_collateral/collectors/StagingTables.h"

namespace tamvex::daily::staging {

void collectCapitalMarket(CalcRun& run)
{
    StagingRun r(run, run.reportDate());
    if (run.fields65())
        r.clear({&kEnZrv, &kEnMrgZrv, &kEnFdrZrv, &kEnBgZrv, &kEnStkZrv, &kEnStkMtf, &kEnCommZrv, &kEnMtmZrv, &kEnMtfZrv, &kEnTZrv,
                 &kEnPZrv, &kEnPRZrv, &kEnPRMtf, &kEnRZrv, &kEnEarlyZrv, &kEnAlloZrv, &kEnTZrvDt, &kEnCommZrvDt});
    else
        r.clear({&kEnZrv, &kEnMrgZrv, &kEnFdrZrv, &kEnBgZrv, &kEnStkZrv, &kEnCommZrv, &kEnMtmZrv, &kEnTZrv, &kEnPZrv, &kEnPRZrv,
                 &kEnRZrv, &kEnEarlyZrv, &kEnAlloZrv, &kEnTZrvDt, &kEnCommZrvDt});
    capitalMarketMoney(r);
    capitalMarketSecurities(r);
    collectBrokerCollateral(r);
    // The tables with a row per client that the assembly joins to the client master next.
    for (const OwnTable* t : {&kEnZrv, &kEnMrgZrv, &kEnMtmZrv, &kEnStkZrv, &kEnPRZrv, &kEnRZrv, &kEnAlloZrv, &kEnTZrv, &kEnEarlyZrv})
        describeDayRows(run.session, t->name, {QStringLiteral("CODE"), QStringLiteral("EXCH")});
}

void requireCapitalMarket(const CalcRun& run, Prerequisites& p)
{
    requireBalanceTables(run, p);
    if (run.balanceTable() != QLatin1String("DRCRCODE"))
        p.rowsFor(QStringLiteral("DRCRCODE"), QStringLiteral("WDATE"), run.reportDate(), QStringLiteral("Vevevedd Supervision Report"));
    requireMarginDetail(run, p);
    requireBrokerMasters(run, p);
    const Session& s = run.session;
    if (!s.gCurrLink.isEmpty()) p.add({QStringLiteral("PARTYTRN"), s.gCurrDbUser, s.gCurrLink, {}, {}, {}});
    if (!s.gComLink.isEmpty())
        for (const char* t : {"PARTYTRN", "FDR", "STOCKPLEDGE", "STOCKPLEDGERATE"})
            p.add({QString::fromLatin1(t), s.gComDbUser, s.gComLink, {}, {}, {}});
}

}  // namespace tamvex::daily::staging
