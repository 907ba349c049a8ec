#include "daily_collateral/client_eod/calc/SecondPass.h"

#include <QSet>

#include "core/session/Session.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/margin_detail/passes/ClientPasses.h"
#include "daily_collateral/margin_detail/passes/ClientStaging.h"
#include "daily_collateral/margin_detail/MarginDetailOptions.h"

namespace tamvex::daily {

SecondPass calc2(Session& session, const MarginDetailOptions& o, const StagedClients& firstPass)
{
    const QDate date = o.businessDate;
    QSet<QString> stagedCodes;
    for (const StagedClient& c : firstPass) stagedCodes.insert(c.clientCd);
    std::vector<margin::RemainingClient> seeds =
        margin::readBalanceSeeds(session, date, o.balanceTable, stagedCodes, margin::proCodes(o.proClients), true);

    SecondPass pass;
    pass.clients = margin::remainingClients(firstPass, std::move(seeds), margin::readShortNames(session, o.commodity));
    margin::RemainingPlan plan;
    plan.round15 = true;
    margin::Registrations registrations;
    const auto cash = margin::readBrokerCash(session, date, cashAllocateColl());
    const allo::SegAmounts cashLeft = readBrokerCashLeft(session, date, StagingRun::ClientEod);
    if (const auto capacity = margin::remainingCapacities(firstPass, cash, cashLeft)) {
        plan.capacity = *capacity;
        plan.order = margin::readSegmentOrder(session);
        plan.smallerFirstAtBank = session.companyLike(QStringLiteral("KLAT"));
        if (!plan.order.empty()) registrations = margin::refreshRegistrations(session, date);
    }
    pass.rows = margin::runRemainingDeposit(pass.clients, registrations, plan);
    margin::writeRemainingRows(session, date, pass.clients, pass.rows, StagingRun::ClientEod);
    return pass;
}

}  // namespace tamvex::daily
