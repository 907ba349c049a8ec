#include "turnover/brokerage/BrokerageScope.h"

namespace tamvex::brokerage {

Condition unpostedInstitutional(const SettlementOptions& o, const QString& prefix)
{
    const QString& p = prefix;
    return {QStringLiteral("%1TRN_SETTNO = :SETTNO AND NVL(%1TRN_CENTRE, 'A') = 'I' AND %1TRN_QTY = %1TRN_BALQTY"
                           " AND %1POST100 IS NULL")
                .arg(p),
            {{QStringLiteral("SETTNO"), o.settNo}}};
}

Condition recalculationScope(const SettlementOptions& o, const StationAccount& station, const QString& prefix)
{
    Condition c = unpostedInstitutional(o, prefix);
    const QString client = prefix + QStringLiteral("TRN_CLIENTCD");
    // A clearing member's own account keeps its brokerage; without an account code nothing is left out.
    if (station.clearingMember && !station.acCode.isEmpty()) {
        c.sql += QStringLiteral(" AND %1 <> :STNAC").arg(client);
        c.binds.push_back({QStringLiteral("STNAC"), station.acCode});
    }
    if (!o.client.isEmpty()) {
        c.sql += QStringLiteral(" AND %1 = :SELCLIENT").arg(client);
        c.binds.push_back({QStringLiteral("SELCLIENT"), o.client});
    }
    if (!o.scrip.isEmpty()) {
        c.sql += QStringLiteral(" AND %1TRN_SCRIP = :SELSCRIP").arg(prefix);
        c.binds.push_back({QStringLiteral("SELSCRIP"), o.scrip});
    }
    int n = 0;
    for (const QString& ignored : o.ignoredClients) {
        if (ignored.isEmpty()) continue;
        const QString name = QStringLiteral("IGNORED%1").arg(++n);
        c.sql += QStringLiteral(" AND %1 <> :%2").arg(client, name);
        c.binds.push_back({name, ignored});
    }
    return c;
}

}  // namespace tamvex::brokerage
