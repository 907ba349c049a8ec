#include "daily_collateral/client_eod/calc/ClientMarginCalc.h"

#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/calc/FundSplit.h"
#include "daily_collateral/client_eod/calc/UnallocatedCash.h"
#include "daily_collateral/margin_detail/passes/ClientPasses.h"
#include "daily_collateral/margin_detail/passes/ClientStaging.h"
#include "daily_collateral/margin_detail/MarginDetailOptions.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Db.h"
#include "platform/db/PlannerSettings.h"

namespace tamvex::daily {

void ensureMarCalcTables(Session& session)
{
    ensureAllocationCollTables(session);
    for (const OwnTable* t : {&cashAllocateColl(), &kLatestMargin, &kEnCollNetbal, &kSelfCc, &kUccCode, &kAllocationSeq})
        ensureTable(session, *t);
    ensureColumns(session, kDematQzeCode);  // the repledge account of a ledger row
}

ClientAllocationCounts marCalc(Session& session, const MarginDetailOptions& o)
{
    const QDate date = o.businessDate;
    RowReplace replace(session, {QStringLiteral("Calc"), runDateText(date)});
    std::vector<TableKey> keys;
    for (const OwnTable* t : {&allocationCollMrg(), &allocationCollMrg1(), &allocationCollMrg2()})
        keys.emplace_back(session.table(QString::fromLatin1(t->name)), dateKey(date));
    replace.lock(keys);
    for (const auto& [table, key] : keys) replace.replaceDate(table, QStringLiteral("WDATE"), date);

    ClientAllocationCounts n;
    StagedClients staged = [&] {
        // The repledge rows of the firm's accounts are estimated at one row, so each would be
        // matched against every clearing rate in a nested loop.
        const HashedJoins hashed(session.db());
        return stageClients(session, o, std::nullopt, StagingRun::ClientEod);
    }();
    margin::runFirstPass(staged);
    n.staged = writeStagedClients(session, date, staged, StagingRun::ClientEod);

    const SecondPass second = calc2(session, o, staged);
    n.remaining = qint64(second.clients.size());
    n.split = calc4(session, date, o.commodity, staged, second);
    n.unallocated = calcFinal(session, date, o.commodity);
    return n;
}

}  // namespace tamvex::daily
