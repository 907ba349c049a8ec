#include "demo/daily_collateral/DemoMarginDetail.h"

#include "daily_collateral/margin_detail/MarginDetailDates.h"
#include "daily_collateral/margin_detail/MarginDetailLoad.h"
#include "daily_collateral/margin_detail/MarginDetailOptions.h"
#include "daily_collateral/margin_detail/MarginDetailRun.h"
#include "demo/DemoSession.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"

namespace tamvex {

int runDemoMarginDetail(const ConnectInfo& info, const QString& owner, bool commodity, const QDate& today,
                        const std::vector<QDate>& dates)
{
    DemoSession s(info, owner, commodity, today);
    const daily::MarginDetailSetup setup = daily::loadMarginDetail(*s);
    const QString balances = daily::tableName(setup.balanceTable);
    std::vector<QDate> run = dates;
    if (run.empty() && Catalog(s->db()).tableExists(s->USER, balances))
        for (const Row& r : s->db().rows(QStringLiteral("SELECT DISTINCT C.WDATE FROM %1 C WHERE EXISTS (SELECT 1 FROM %2 B"
                                                        " WHERE B.WDATE = C.WDATE) ORDER BY C.WDATE")
                                              .arg(s->table(QStringLiteral("CASH_ALLOCATE")), s->table(balances))))
            run.push_back(r.date(0));
    for (const QDate& day : run) {
        daily::MarginDetailOptions o;
        o.businessDate = day;
        o.rateDate = daily::lookUpMarginDates(*s, day).rateDate;
        if (!setup.proClient.isEmpty()) o.proClients = setup.proClient.split(QLatin1Char(','));
        o.balanceTable = setup.balanceTable;
        o.haircut = setup.haircut;
        o.commodity = commodity;
        daily::runMarginDetailCalc(*s, o);
    }
    return int(run.size());
}

}  // namespace tamvex
