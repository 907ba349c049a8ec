#include "daily_collateral/margin_detail/MarginDetailRun.h"

#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "core/session/Session.h"
#include "daily_collateral/margin_detail/passes/BrokerPass.h"
#include "daily_collateral/margin_detail/passes/ClientPasses.h"
#include "daily_collateral/margin_detail/passes/ClientStaging.h"
#include "daily_collateral/margin_detail/MarginDetailOptions.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Db.h"
#include "supervision/BalanceTablesNeeded.h"

namespace tamvex::daily {

namespace {

// The tables the run replaces the date's rows of, in the order it clears them.
const OwnTable* const kRunTables[] = {&kAllocationPro, &kAllocationMrg, &kAllocationMrg1, &kAllocationMrg2};

}  // namespace

MarginDetailCounts runMarginDetailCalc(Session& session, const MarginDetailOptions& o)
{
    if (!o.businessDate.isValid()) throw DbError(QStringLiteral("Invalid Date"));
    const QDate date = o.businessDate;
    for (const OwnTable* t : kRunTables) ensureTable(session, *t);
    for (const OwnTable* t : {&kCashAllocate, &kSelfCc, &kUccCode, &kSlbMg02}) ensureTable(session, *t);
    ensureColumns(session, kDematQzeCode);  // the repledge account of a ledger row
    requireBalanceTables(session, {tableName(o.balanceTable)});

    Db& db = session.db();
    Transaction tx(db);
    RowReplace replace(session, {QStringLiteral("Calc"), runDateText(date)});
    std::vector<TableKey> keys;
    for (const OwnTable* t : kRunTables) keys.emplace_back(session.table(QString::fromLatin1(t->name)), dateKey(date));
    replace.lock(keys);
    for (const auto& [table, key] : keys) replace.replaceDate(table, QStringLiteral("WDATE"), date);

    MarginDetailCounts n;
    // The commodity database's passes read its own schema, and so does what runs after them.
    if (o.commodity) session.gComDbUser = session.USER;
    const std::optional<margin::BrokerCash> brokerCash = margin::readBrokerCash(session, date);

    // The broker's own accounts first: the clients start from the cash they leave.
    const std::optional<margin::BrokerRow> broker = margin::stageBroker(session, o, brokerCash);
    if (broker) n.pro = margin::writeBrokerRow(session, date, *broker);
    const allo::SegAmounts cashLeft = margin::brokerCashLeft(broker);

    StagedClients staged = stageClients(session, o, cashLeft);
    margin::runFirstPass(staged);
    n.staged = writeStagedClients(session, date, staged);

    QSet<QString> stagedCodes;
    for (const StagedClient& c : staged) stagedCodes.insert(c.clientCd);
    std::vector<margin::RemainingClient> seeds =
        margin::readBalanceSeeds(session, date, o.balanceTable, stagedCodes, margin::proCodes(o.proClients));
    const std::vector<margin::RemainingClient> clients =
        margin::remainingClients(staged, std::move(seeds), margin::readShortNames(session, o.commodity));
    margin::RemainingPlan plan;
    margin::Registrations registrations;
    if (const auto capacity = margin::remainingCapacities(staged, brokerCash, cashLeft)) {
        plan.capacity = *capacity;
        plan.order = margin::readSegmentOrder(session);
        plan.smallerFirstAtBank = session.companyLike(QStringLiteral("KLAT"));
        if (!plan.order.empty()) registrations = margin::refreshRegistrations(session, date);
    }
    const std::vector<margin::RemainingRow> remaining = margin::runRemainingDeposit(clients, registrations, plan);
    n.remaining = margin::writeRemainingRows(session, date, clients, remaining);

    std::vector<margin::SplitRow> split = margin::placementSums(staged, clients, remaining);
    std::optional<margin::SplitPools> pools;
    if (brokerCash) pools = margin::SplitPools{brokerCash->fd, brokerCash->fundedBg};
    margin::splitPlacements(split, pools, o.commodity);
    n.split = margin::writeSplitRows(session, date, split);

    tx.commit();
    return n;
}

}  // namespace tamvex::daily
