#include "daily_collateral/margin_detail/passes/ClientPasses.h"

#include <QSet>
#include <algorithm>

#include "core/session/Session.h"
#include "daily_collateral/allocation/BulkRows.h"
#include "daily_collateral/margin_detail/passes/FirstPass.h"
#include "daily_collateral/tables/BrokerTables.h"

namespace tamvex::daily::margin {

using allo::kFoFirst;
using allo::segCode;

namespace {

Amount amount(allo::Money m) { return m == allo::kUnset ? Amount() : Amount(allo::rupees(m)); }

allo::Money money(double v) { return allo::money(v); }

}  // namespace

void runFirstPass(StagedClients& staged)
{
    if (staged.empty()) return;
    SegAmounts cash{};
    for (Seg s : kFoFirst) cash[size_t(s)] = amount(staged.front().cash[s]);
    std::vector<FirstPassClient> clients;
    clients.reserve(staged.size());
    for (const StagedClient& c : staged) {
        FirstPassClient f{c.clientCd, allo::rupees(c.depoD), {}};
        for (Seg s : kFoFirst) f.uncovered[size_t(s)] = allo::rupees(c.uncovered[s]);
        clients.push_back(std::move(f));
    }
    const std::vector<FirstPassRow> rows = margin::runFirstPass(clients, cash);
    for (size_t i = 0; i < staged.size(); ++i) {
        for (Seg s : kFoFirst) {
            staged[i].alloc[s] = money(rows[i].a[size_t(s)]);
            staged[i].cashLeft[s] = money(rows[i].cashA[size_t(s)]);
        }
        staged[i].depoRem = money(rows[i].depoRem);
    }
}

std::optional<Capacities> remainingCapacities(const StagedClients& staged, const std::optional<BrokerCash>& brokerCash,
                                              const allo::SegAmounts& brokerCashLeft)
{
    Capacities c;
    if (!staged.empty()) {
        c.bank = allo::rupees(staged.front().bankCash);
        for (Seg s : kFoFirst) c.segments[size_t(s)] = allo::rupees(staged.front().cashLeft[s]);
        for (const StagedClient& r : staged) {
            c.bank = std::min(c.bank, allo::rupees(r.bankCash));
            for (Seg s : kFoFirst) c.segments[size_t(s)] = std::min(c.segments[size_t(s)], allo::rupees(r.cashLeft[s]));
        }
        return c;
    }
    if (!brokerCash) return std::nullopt;
    c.bank = orZero(brokerCash->bank);
    for (Seg s : kFoFirst) {
        const Amount left = amount(brokerCashLeft[s]);
        c.segments[size_t(s)] = left ? *left : orZero(brokerCash->cash[size_t(s)]);
    }
    return c;
}

std::vector<RemainingClient> remainingClients(const StagedClients& staged, std::vector<RemainingClient> seeds,
                                              const QHash<QString, QString>& shortNames)
{
    for (const StagedClient& c : staged)
        if (c.depoRem != 0) seeds.push_back({c.clientCd, allo::rupees(c.depoRem), {}});
    std::sort(seeds.begin(), seeds.end(), [](const RemainingClient& a, const RemainingClient& b) { return a.code < b.code; });
    for (RemainingClient& c : seeds) c.shortnm = shortNames.value(c.code);
    return seeds;
}

std::vector<SplitRow> placementSums(const StagedClients& staged, const std::vector<RemainingClient>& clients,
                                    const std::vector<RemainingRow>& rows)
{
    // Each code with its rows in either pass, put in code order before the rows are made.
    struct Entry {
        const QString* code;
        const StagedClient* first;
        const RemainingRow* second;
    };
    QHash<QString, size_t> secondOf;
    secondOf.reserve(qsizetype(clients.size()));
    for (size_t j = 0; j < clients.size(); ++j) secondOf.insert(clients[j].code, j);
    std::vector<Entry> entries;
    entries.reserve(staged.size() + clients.size());
    for (const StagedClient& c : staged) {
        const auto j = secondOf.constFind(c.clientCd);
        entries.push_back({&c.clientCd, &c, j == secondOf.cend() ? nullptr : &rows[*j]});
    }
    const QSet<QString> stagedCodes = [&] {
        QSet<QString> codes;
        codes.reserve(qsizetype(staged.size()));
        for (const StagedClient& c : staged) codes.insert(c.clientCd);
        return codes;
    }();
    for (size_t j = 0; j < clients.size(); ++j)
        if (!stagedCodes.contains(clients[j].code)) entries.push_back({&clients[j].code, nullptr, &rows[j]});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return *a.code < *b.code; });

    std::vector<SplitRow> out(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        SplitRow& r = out[i];
        r.code = *e.code;
        for (Seg s : kFoFirst)
            r.a[size_t(s)] = sumPlacements(e.first ? amount(e.first->alloc[s]) : Amount(), e.second ? e.second->a[size_t(s)] : Amount());
    }
    return out;
}

qint64 writeRemainingRows(Session& session, const QDate& date, const std::vector<RemainingClient>& clients,
                          const std::vector<RemainingRow>& rows, StagingRun run)
{
    QStringList cols{QStringLiteral("WDATE"), QStringLiteral("CLIENTCD"), QStringLiteral("DEPO")};
    for (Seg s : kFoFirst) cols << segCode(s) + QStringLiteral("_A") << segCode(s) + QStringLiteral("_CASH_A");
    cols << QStringLiteral("BANK_A") << QStringLiteral("BANK_CASH_A") << QStringLiteral("DEPO_REM") << QStringLiteral("SHORTNM");
    const QString table = run == StagingRun::ClientEod ? QStringLiteral("ALLOCATION_COLL_MRG_1") : QString::fromLatin1(kAllocationMrg1.name);
    allo::BulkRows out(session.db(), session.table(table), cols);
    for (size_t i = 0; i < clients.size(); ++i) {
        const RemainingRow& r = rows[i];
        out.put(date);
        out.put(clients[i].code);
        out.put(clients[i].depo);
        for (Seg s : kFoFirst) {
            out.put(columnValue(r.a[size_t(s)]));
            out.put(columnValue(r.cashA[size_t(s)]));
        }
        out.put(columnValue(r.bankA));
        out.put(columnValue(r.bankCashA));
        out.put(r.depoRem);
        out.put(clients[i].shortnm);
        out.add();
    }
    return out.finish();
}

qint64 writeSplitRows(Session& session, const QDate& date, const std::vector<SplitRow>& rows, StagingRun run)
{
    QStringList cols{QStringLiteral("WDATE"), QStringLiteral("CLIENTCD"), QStringLiteral("DEPO_REM")};
    for (Seg s : kFoFirst)
        for (const char* k : {"_A", "_FD_A", "_FDCASH_A", "_BG_A", "_BGCASH_A"}) cols << segCode(s) + QLatin1String(k);
    const QString table = run == StagingRun::ClientEod ? QStringLiteral("ALLOCATION_COLL_MRG_2") : QString::fromLatin1(kAllocationMrg2.name);
    allo::BulkRows out(session.db(), session.table(table), cols);
    for (const SplitRow& r : rows) {
        out.put(date);
        out.put(r.code);
        out.put(columnValue(r.depoRem));
        for (Seg s : kFoFirst) {
            const SplitColumns& c = r.split[size_t(s)];
            out.put(columnValue(r.a[size_t(s)]));
            for (const Amount* v : {&c.fd, &c.fdCash, &c.bg, &c.bgCash}) out.put(columnValue(*v));
        }
        out.add();
    }
    return out.finish();
}

}  // namespace tamvex::daily::margin
