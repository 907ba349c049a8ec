#include "daily_collateral/allocation/AllocationRun.h"

#include <memory>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/allocation/AllocationPhases.h"
#include "daily_collateral/allocation/AllocationTables.h"
#include "daily_collateral/allocation/BulkRows.h"
#include "daily_collateral/chain/DayRows.h"
#include "platform/db/Db.h"

namespace tamvex::daily::allo {

namespace {

// The layout of a phase table's rows as the run writes them.
struct PhaseShape {
    const OwnTable* table;
    const char* amount;  // "BAL", "EPI", "PEAK"
    bool requirements;   // FO .. SLB
    bool clBal;          // CL_BAL
    bool tp;             // TP
    bool shortnm;        // SHORTNM
};

QStringList phaseColumns(const PhaseShape& shape)
{
    QStringList cols{QStringLiteral("WDATE"), QStringLiteral("CLIENTCD")};
    if (shape.requirements)
        for (Seg s : kFoFirst) cols << segCode(s);
    if (shape.clBal) cols << QStringLiteral("CL_BAL");
    const QString amount = QString::fromLatin1(shape.amount);
    cols << amount << amount + QStringLiteral("_REM");
    if (shape.tp) cols << QStringLiteral("TP");
    if (shape.shortnm) cols << QStringLiteral("SHORTNM");
    for (Seg s : kFoFirst) cols << segCode(s) + QStringLiteral("_A");
    return cols;
}

class PhaseWriter {
public:
    PhaseWriter(Db& db, const Session& session, const PhaseShape& shape)
        : shape_(shape), rows_(db, session.table(QString::fromLatin1(shape.table->name)), phaseColumns(shape))
    {
    }

    void add(const QDate& date, const QString& client, const PhaseRow& r, const QString& tp = {},
             const QString& shortnm = {}, Money clBal = 0)
    {
        rows_.put(date);
        rows_.put(client);
        if (shape_.requirements)
            for (Seg s : kFoFirst) rows_.put(rupees(r.req[s]));
        if (shape_.clBal) rows_.put(rupees(clBal));
        rows_.put(rupees(r.amount));
        rows_.put(rupees(r.rem));
        if (shape_.tp) rows_.put(tp);
        if (shape_.shortnm) rows_.put(shortnm);
        for (Seg s : kFoFirst) rows_.put(columnValue(r.alloc[s]));
        rows_.add();
    }
    qint64 finish() { return rows_.finish(); }

private:
    PhaseShape shape_;
    BulkRows rows_;
};

QStringList summaryColumns()
{
    QStringList cols{QStringLiteral("WDATE"), QStringLiteral("EXCH"), QStringLiteral("CODE")};
    for (int c = 0; c < kSummaryColumns; ++c) cols << summaryColumn(c);
    return cols;
}

class SummaryWriter {
public:
    SummaryWriter(Db& db, const Session& session) : rows_(db, session.table(QString::fromLatin1(kEnAlloAll.name)), summaryColumns()) {}
    void add(const QDate& date, const QString& client, const ClientSummary& s)
    {
        if (!s.present) return;
        for (Seg seg : kFoFirst) {
            rows_.put(date);
            rows_.put(segCode(seg));
            rows_.put(client);
            for (int c = 0; c < kSummaryColumns; ++c) rows_.put(columnValue(s.sums[size_t(c)][seg]));
            rows_.add();
        }
    }
    qint64 finish() { return rows_.finish(); }

private:
    BulkRows rows_;
};

// The tables the run replaces, in the order it clears them.
const OwnTable* const kAlloRunTables[] = {&kAlloBal,   &kAlloBal1,  &kAlloPeak, &kAlloCusa, &kAlloCusa1,
                                          &kAlloRplg,  &kAlloRplg1, &kEnAlloAll, &kAlloEpi, &kAlloEpi1};

}  // namespace

AllocationCounts allocateSegments(Session& session, const AllocationOptions& o)
{
    Db& db = session.db();
    Transaction tx(db);
    RowReplace replace(session, {QStringLiteral("Calc"), runDateText(o.date)});
    std::vector<TableKey> keys;
    for (const OwnTable* t : kAlloRunTables) keys.emplace_back(session.table(QString::fromLatin1(t->name)), dateKey(o.date));
    replace.lock(keys);
    for (const auto& [table, key] : keys) replace.replaceDate(table, QStringLiteral("WDATE"), o.date);

    const AllocationInputs in = readAllocationInputs(session, o);
    const PhaseContext ctx{in};

    PhaseWriter bal(db, session, {&kAlloBal, "BAL", true, false, false, false});
    PhaseWriter bal1(db, session, {&kAlloBal1, "BAL", true, false, false, true});
    PhaseWriter peak(db, session, {&kAlloPeak, "PEAK", false, true, false, true});
    PhaseWriter epi(db, session, {&kAlloEpi, "EPI", true, false, false, false});
    PhaseWriter epi1(db, session, {&kAlloEpi1, "EPI", true, false, false, true});
    PhaseWriter cusa(db, session, {&kAlloCusa, "BAL", true, false, false, false});
    PhaseWriter cusa1(db, session, {&kAlloCusa1, "BAL", true, false, false, true});
    PhaseWriter rplg(db, session, {&kAlloRplg, "BAL", true, false, true, false});
    PhaseWriter rplg1(db, session, {&kAlloRplg1, "BAL", true, false, true, true});
    SummaryWriter summary(db, session);

    const auto shortnm = [&](int ucc) { return ucc >= 0 ? in.uccCodes[size_t(ucc)] : QString(); };
    const auto lineRows = [&](PhaseWriter& w, const QString& code, const std::vector<LineRow>& rows, const QString& tp = {}) {
        for (const LineRow& r : rows) w.add(o.date, code, r.row, tp, shortnm(r.ucc), r.clBal);
    };
    ClientAllocation a;
    for (const ClientInput& c : in.clients) {
        allocateClient(c, ctx, a);
        if (a.bal) bal.add(o.date, c.code, *a.bal);
        lineRows(bal1, c.code, a.bal1);
        lineRows(peak, c.code, a.peak);
        if (a.epi) epi.add(o.date, c.code, *a.epi);
        lineRows(epi1, c.code, a.epi1);
        if (a.cusa) cusa.add(o.date, c.code, *a.cusa);
        lineRows(cusa1, c.code, a.cusa1);
        for (int k = 0; k < kRetained; ++k) {
            if (a.rplg[size_t(k)]) rplg.add(o.date, c.code, *a.rplg[size_t(k)], retainedField(k));
            lineRows(rplg1, c.code, a.rplg1[size_t(k)], retainedField(k));
        }
        summary.add(o.date, c.code, summarise(a));
    }

    AllocationCounts n;
    n.bal = bal.finish();
    n.bal1 = bal1.finish();
    n.peak = peak.finish();
    n.epi = epi.finish();
    n.epi1 = epi1.finish();
    n.cusa = cusa.finish();
    n.cusa1 = cusa1.finish();
    n.rplg = rplg.finish();
    n.rplg1 = rplg1.finish();
    n.summary = summary.finish();
    describeDayRows(session, kEnAlloAll.name, {QStringLiteral("CODE"), QStringLiteral("EXCH")});
    tx.commit();
    return n;
}

}  // namespace tamvex::daily::allo
