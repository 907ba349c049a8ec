#include "turnover/brokerage/SameDayClients.h"

#include "core/session/Session.h"
#include "turnover/brokerage/BrokerageRules.h"
#include "turnover/brokerage/BrokerageScope.h"

namespace tamvex::brokerage {

QStringList sameDayClients(Session& session, const SettlementOptions& o)
{
    const QString slabStation = slabStationCode(session.gCompanyName, o.settNo);
    if (o.type != BrokerageType::SameDay) return {};
    Condition scope = recalculationScope(o, {session.gIsClearingMember, session.gStationAcCode}, QStringLiteral("T."));
    scope.binds.push_back({QStringLiteral("SLABSTN"), slabStation});
    QStringList out;
    for (const Row& r : session.db().rows(
             QStringLiteral("SELECT DISTINCT T.TRN_CLIENTCD, T.TRN_DATE FROM %1 T JOIN %2 S ON S.SLB_CLIENTCD = T.TRN_CLIENTCD"
                            " AND S.SLB_BROKTYPE = 'SD' AND S.SLB_STN = :SLABSTN AND S.DATEFR <= T.TRN_DATE AND S.DATETO >= T.TRN_DATE"
                            " WHERE %3 AND T.TRN_CLIENTCD IS NOT NULL ORDER BY T.TRN_CLIENTCD, T.TRN_DATE")
                 .arg(session.table(o.tradeTable), session.table(QStringLiteral("SLABMAST")), scope.sql),
             scope.binds))
        out << r.text(0);
    return out;
}

}  // namespace tamvex::brokerage
