#include "daily_collateral/allocation/Netting.h"

#include <QHash>
#include <algorithm>
#include <memory>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/allocation/AllocationTables.h"
#include "daily_collateral/chain/DayRows.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Db.h"

namespace tamvex::daily {

using namespace allo;

namespace {

int fixedRank(const QString& label)
{
    const int seg = segOf(label);
    if (seg < 0) return kSegs;
    for (int i = 0; i < kSegs; ++i)
        if (kCmFirst[size_t(i)] == seg) return i;
    return kSegs;
}

Money currentSurplus(const NetPosition& p) { return p.netShort == kUnset ? p.shortAmt : p.netShort; }

struct NettingTables {
    const OwnTable& list;
    const OwnTable& netting;
    const OwnTable& margin;
    const OwnTable& report;
    const char* deposit;
};

NettingTables nettingTablesOf(NettingRun run)
{
    if (run == NettingRun::Day)
        return {kEnShortCode, kEnDailyShort, kAlloMrg, kEnDailyReport,
                "NVL(A10, 0) + NVL(A15, 0) + NVL(A16, 0) + NVL(A17, 0) + NVL(A18, 0) + NVL(A19, 0) + NVL(A21, 0)"};
    return {kEnPeakCode, kEnDailyPeak, kAlloPeakMrg, kEnDailyReport1,
            "NVL(A10, 0) + NVL(A12, 0) - NVL(A11, 0) + NVL(A15, 0) + NVL(A16, 0) + NVL(A17, 0) + NVL(A18, 0)"
            " + NVL(A19, 0) + NVL(A21, 0)"};
}

// A client's position of a label, added when new.
NetPosition& positionOf(std::vector<NetPosition>& positions, const QString& label)
{
    for (NetPosition& p : positions)
        if (p.label == label) return p;
    positions.push_back({label});
    return positions.back();
}

QVariantList positionValues(const QDate& date, const QString& client, const NetPosition& p, bool netting)
{
    QVariantList v{date, client, p.label, rupees(p.mrg), rupees(p.depo), rupees(p.shortAmt)};
    if (netting) v << columnValue(p.netShort) << columnValue(p.netDepo);
    return v;
}

}  // namespace

bool positionBefore(const QString& a, const QString& b)
{
    const int ra = fixedRank(a), rb = fixedRank(b);
    if (ra != rb) return ra < rb;
    return ra == kSegs && a < b;
}

void netClient(std::vector<NetPosition>& positions)
{
    std::sort(positions.begin(), positions.end(),
              [](const NetPosition& a, const NetPosition& b) { return positionBefore(a.label, b.label); });
    for (NetPosition& shortfall : positions) {
        if (shortfall.shortAmt >= 0) continue;
        std::vector<NetPosition*> surpluses;
        for (NetPosition& p : positions)
            if (p.shortAmt > 0) surpluses.push_back(&p);
        if (surpluses.empty()) {
            shortfall.netShort = shortfall.shortAmt;
            continue;
        }
        std::stable_sort(surpluses.begin(), surpluses.end(),
                         [](const NetPosition* a, const NetPosition* b) { return currentSurplus(*a) > currentSurplus(*b); });
        Money need = -shortfall.shortAmt;
        for (NetPosition* s : surpluses) {
            const Money have = currentSurplus(*s);
            const Money move = std::min(need, have);
            need -= move;
            shortfall.netShort = (shortfall.netShort == kUnset ? shortfall.shortAmt : shortfall.netShort) + move;
            shortfall.netDepo = orZero(shortfall.netDepo) + move;
            s->netShort = have - move;
            s->netDepo = orZero(s->netDepo) - move;
            if (need == 0) break;
        }
    }
}

NettingCounts netShortfalls(Session& session, const QDate& date, NettingRun run)
{
    const NettingTables t = nettingTablesOf(run);
    Db& db = session.db();
    const Binds d{{QStringLiteral("D"), date}};
    const QString list = session.table(QString::fromLatin1(t.list.name));
    const QString netting = session.table(QString::fromLatin1(t.netting.name));
    const QString margin = session.table(QString::fromLatin1(t.margin.name));

    Transaction tx(db);
    RowReplace replace(session, {QStringLiteral("Calc"), runDateText(date)});
    replace.lock({{list, dateKey(date)}, {netting, dateKey(date)}});
    replace.replaceDate(list, QStringLiteral("WDATE"), date);
    replace.replaceDate(netting, QStringLiteral("WDATE"), date);

    // Only clients with margin can fall short of it.
    QHash<QString, std::vector<NetPosition>> clients;
    Result m = db.query(QStringLiteral("SELECT CLIENTCD, %1 FROM %2 WHERE WDATE = :D AND CLIENTCD IS NOT NULL")
                            .arg(QStringLiteral("FO, CM, CD, MCX, NCDEX, ICEX, NCOM, BCOM, SLB"), margin),
                        d);
    while (m.next()) {
        std::vector<NetPosition>& positions = clients[m.row().text(0)];
        for (Seg s : kFoFirst) positionOf(positions, segCode(s)).mrg += money(m.row().value(1 + s));
    }
    // The report rows of those clients, looked up by client.
    Result r = db.query(QStringLiteral("SELECT R.PAR_CODE, R.EXCH, %1 FROM (SELECT DISTINCT CLIENTCD FROM %3 WHERE WDATE = :D) M"
                                       " JOIN %2 R ON R.WDATE = :D AND R.PAR_CODE = M.CLIENTCD")
                            .arg(QString::fromLatin1(t.deposit), session.table(QString::fromLatin1(t.report.name)), margin),
                        d);
    while (r.next()) {
        auto it = clients.find(r.row().text(0));
        if (it != clients.end()) positionOf(*it, r.row().text(1)).depo += money(r.row().value(2));
    }

    QStringList codes = clients.keys();
    codes.sort();
    auto listRows = db.bulkInsert(list, {"WDATE", "CLIENTCD", "EXCH", "MRG", "DEPO", "SHORT"});
    auto nettingRows =
        db.bulkInsert(netting, {"WDATE", "CLIENTCD", "EXCH", "MRG", "DEPO", "SHORT", "NET_SHORT", "NET_DEPO"});
    for (const QString& code : codes) {
        std::vector<NetPosition>& all = clients[code];
        bool shortOfMargin = false;
        std::vector<NetPosition> open;
        for (NetPosition& p : all) {
            // As the columns hold them; the netting works on the stored amounts.
            p.shortAmt = toPaise(p.depo - p.mrg);
            p.mrg = toPaise(p.mrg);
            p.depo = toPaise(p.depo);
            if (p.shortAmt < 0 && p.mrg != 0) {
                shortOfMargin = true;
                listRows->add(positionValues(date, code, p, false));
            }
            if (p.shortAmt != 0) open.push_back(p);
        }
        if (!shortOfMargin) continue;
        netClient(open);
        for (const NetPosition& p : open) nettingRows->add(positionValues(date, code, p, true));
    }
    NettingCounts n;
    n.shortfalls = listRows->finish();
    n.positions = nettingRows->finish();
    describeDayRows(session, t.netting.name, {QStringLiteral("CLIENTCD"), QStringLiteral("EXCH")});
    tx.commit();
    return n;
}

}  // namespace tamvex::daily
