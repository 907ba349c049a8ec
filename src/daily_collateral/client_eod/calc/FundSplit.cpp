#include "daily_collateral/client_eod/calc/FundSplit.h"

#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/margin_detail/passes/ClientPasses.h"

namespace tamvex::daily {

qint64 calc4(Session& session, const QDate& date, bool commodity, const StagedClients& firstPass, const SecondPass& second)
{
    std::vector<margin::SplitRow> rows = margin::placementSums(firstPass, second.clients, second.rows);
    std::optional<margin::SplitPools> pools;
    if (const auto cash = margin::readBrokerCash(session, date, cashAllocateColl()))
        pools = margin::SplitPools{cash->fd, cash->fundedBg};
    margin::splitPlacements(rows, pools, commodity, true);
    return margin::writeSplitRows(session, date, rows, StagingRun::ClientEod);
}

}  // namespace tamvex::daily
