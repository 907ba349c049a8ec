#include "peak_margin/latest_margin/CmMarginUpdate.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/rules/ReplaceRows.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "platform/db/Db.h"
#include "platform/db/PlannerSettings.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::peak {

namespace {

const TempTable kCmMarginTemp{"CMMARGIN_TEMP", "CD VARCHAR2(25), CMMRG NUMBER(14,2)", {{"CMMARGIN_TEMP_IX1", "CD"}}};

// The sums of one settlement, client and scrip: the net sums, the purchases and the sales. A
// sum is NULL, as SQL forms it, until a value that is not NULL is added.
struct GroupSums {
    enum : quint8 { kQty = 1, kValue = 2, kBought = 4, kSoldQty = 8, kSold = 16 };
    double qty = 0, value = 0, bought = 0, soldQty = 0, sold = 0;
    quint8 present = 0;
    void add(double& sum, quint8 which, double v)
    {
        sum += v;
        present |= which;
    }
    bool has(quint8 which) const { return present & which; }
};

// Small numbers for texts, so that a group's key is one number.
class TextIds {
public:
    static constexpr quint32 kNone = 0xFFFFFFFF;
    quint32 id(const QString& text)
    {
        if (const auto it = ids_.constFind(text); it != ids_.cend()) return *it;
        const auto id = quint32(texts_.size());
        ids_.insert(text, id);
        texts_.push_back(text);
        return id;
    }
    quint32 find(const QString& text) const { return ids_.value(text, kNone); }
    const QString& text(quint32 id) const { return texts_[id]; }
    size_t size() const { return texts_.size(); }

private:
    QHash<QString, quint32> ids_;
    std::vector<QString> texts_;
};

// What both dates share: the numbers of the settlements, clients and scrips (only the scrip
// master's: trades of other scrips never count) and each client's margin so far.
struct Pass {
    TextIds settlements, clients, scrips;
    std::vector<double> margin;  // by client number
    std::vector<bool> counted;   // the client has a term
    void add(quint32 client, double term)
    {
        if (margin.size() <= client) {
            margin.resize(client + 1, 0);
            counted.resize(client + 1, false);
        }
        margin[client] += term;
        counted[client] = true;
    }
};

// Key of a client and scrip (24 bits each), of a settlement, client and scrip (16 more bits).
quint64 pairKey(quint32 client, quint32 scrip) { return quint64(client) << 24 | scrip; }

// The values of one trade date, added to each client's sum. The working date counts the
// settlement types "NN", "NG" (net) and "NW", "NU" (by trade); the previous bill date "NN" and
// "NW".
void addDate(Session& session, const QDate& day, bool working, Pass& pass)
{
    Db& db = session.db();
    const QStringList kinds = working ? QStringList{QStringLiteral("NN"), QStringLiteral("NG"), QStringLiteral("NW"), QStringLiteral("NU")}
                                      : QStringList{QStringLiteral("NN"), QStringLiteral("NW")};
    // The trades' settlement types as prefixes: the planner sizes a LIKE prefix from the
    // column's statistics, where it takes SUBSTR(...) IN for a few rows.
    QStringList prefixes, types;
    for (const QString& kind : kinds) {
        prefixes << QStringLiteral("T.TRN_SETTNO LIKE '%1%'").arg(kind);
        types << QStringLiteral("'%1'").arg(kind);
    }
    const QString typed = QLatin1Char('(') + prefixes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    const Binds binds{{QStringLiteral("T"), day}};
    const auto tooMany = [&] {
        return DbError(QStringLiteral("The trades of %1 hold more settlements, clients or scrips than the CM margin update can count.")
                           .arg(day.toString(QStringLiteral("dd-MM-yyyy"))));
    };

    // What each client still owes of a scrip in the date's settlements: the billed obligations
    // less the early pay-in, summed here from the ledger rows that change it (both engines
    // read them faster than they group them).
    QHash<quint64, double> owed;
    Result open = db.query(QStringLiteral("SELECT L.CLIENTCD, L.SCRIPCD, CASE WHEN L.SCROLLNO IS NULL THEN -COALESCE(L.DEBIT, 0)"
                                          " ELSE COALESCE(L.CREDIT, 0) - COALESCE(L.DEBIT, 0) END FROM %1 L WHERE L.TRXTYPE = 'C'"
                                          " AND (L.SCROLLNO IS NULL OR L.EARLY_PAYIN = 'E') AND L.SETTNO IN"
                                          " (SELECT F.SETTNO FROM %2 F WHERE F.PERIODFROM = :T AND SUBSTR(F.SETTNO, 1, 2) IN (%3))")
                               .arg(session.table(QStringLiteral("DEMATLGR")), session.table(QStringLiteral("SETTFILE")),
                                    types.join(QStringLiteral(", "))),
                           binds);
    while (open.next()) {
        const Row& r = open.row();
        const quint32 scrip = pass.scrips.find(r.text(1));
        if (scrip == TextIds::kNone) continue;  // no trade of it counts
        const quint32 client = pass.clients.id(r.text(0));
        if (client > 0xFFFFFF) throw tooMany();
        owed[pairKey(client, scrip)] += r.num(2);
    }

    // The day's trades summed per settlement, client and scrip here: they come through the
    // date's index unsorted, which costs the database far less than grouping them.
    // Key: settlement (16 bits), client and scrip (24 bits each).
    QHash<quint64, GroupSums> groups;
    groups.reserve(1024);
    Result trades = db.query(QStringLiteral("SELECT T.TRN_SETTNO, T.TRN_CLIENTCD, T.TRN_SCRIP, T.TRN_QTY, T.TRN_MKTRATE FROM %1 T"
                                            " WHERE T.TRN_DATE = :T AND T.TRN_CLIENTCD <> 'CNSE' AND %2")
                                 .arg(session.table(QStringLiteral("TRNMAST")), typed),
                             binds);
    while (trades.next()) {
        const Row& r = trades.row();
        if (r.isNull(3)) continue;  // adds to no sum
        const quint32 scrip = pass.scrips.find(r.text(2));
        if (scrip == TextIds::kNone) continue;
        const quint32 settlement = pass.settlements.id(r.text(0)), client = pass.clients.id(r.text(1));
        if (settlement > 0xFFFF || client > 0xFFFFFF) throw tooMany();
        GroupSums& g = groups[quint64(settlement) << 48 | pairKey(client, scrip)];
        const double qty = r.num(3);
        g.add(g.qty, GroupSums::kQty, qty);
        const bool valued = !r.isNull(4);
        const double value = qty * r.num(4);
        if (valued) g.add(g.value, GroupSums::kValue, value);
        if (qty > 0 && valued) g.add(g.bought, GroupSums::kBought, value);
        if (qty < 0) g.add(g.soldQty, GroupSums::kSoldQty, qty);
        if (qty < 0 && valued) g.add(g.sold, GroupSums::kSold, value);
    }

    // Whether each settlement nets its trades.
    std::vector<bool> nets(pass.settlements.size());
    for (size_t i = 0; i < nets.size(); ++i) {
        const QString& settNo = pass.settlements.text(quint32(i));
        nets[i] = settNo.startsWith(QLatin1String("NN")) || settNo.startsWith(QLatin1String("NG"));
    }
    // In key order, so that each client's terms are added in the same order on every run.
    std::vector<std::pair<quint64, const GroupSums*>> sorted;
    sorted.reserve(size_t(groups.size()));
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) sorted.emplace_back(it.key(), &it.value());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, sums] : sorted) {
        const GroupSums& g = *sums;
        const quint32 client = quint32(key >> 24 & 0xFFFFFF);
        const bool net = nets[size_t(key >> 48)];
        const bool netSums = net && g.has(GroupSums::kQty) && g.has(GroupSums::kValue);
        // Net purchases and purchases by trade.
        if (netSums && g.qty > 0) pass.add(client, roundHalfAway(std::abs(g.value) / 5, 2));
        if (!net && g.has(GroupSums::kBought)) pass.add(client, roundHalfAway(g.bought / 5, 2));
        // A sale rate values what the client still owes of the scrip, once per sale rate.
        std::optional<double> rate;
        if (netSums && g.qty < 0) rate = roundHalfAway(g.value / g.qty, 2);
        if (!net && g.has(GroupSums::kSoldQty) && g.has(GroupSums::kSold)) rate = roundHalfAway(g.sold / g.soldQty, 2);
        if (!rate) continue;
        if (const auto o = owed.constFind(key & 0xFFFFFFFFFFFF); o != owed.cend() && *o < 0)
            pass.add(client, std::abs(*o * *rate) / 5);
    }
}

}  // namespace

qint64 updateCmMargin(Session& session, const QDate& date, const QDate& previousBillDate)
{
    if (!date.isValid()) return 0;
    const OwnTable& nmassTable = daily::kEnNmass;
    ensureTable(session, nmassTable);
    Db& db = session.db();
    ensureTempTable(db, kCmMarginTemp);
    const QString nmass = session.table(QString::fromLatin1(nmassTable.name));
    Transaction tx(db);
    RowReplace(session, {QStringLiteral("the CM margin update"), runDateText(date)}).lock(nmass, dateKey(date, QStringLiteral("CM")));
    Pass pass;
    for (const Row& r : db.rows(QStringLiteral("SELECT SH_CODE FROM %1 WHERE SH_CODE IS NOT NULL").arg(session.table(QStringLiteral("SHAREMST")))))
        pass.scrips.id(r.text(0));
    if (pass.scrips.size() > 0x1000000)
        throw DbError(QStringLiteral("The scrip master holds more scrips than the CM margin update can count."));
    addDate(session, date, true, pass);
    if (previousBillDate.isValid()) addDate(session, previousBillDate, false, pass);
    emptyTempTable(db, kCmMarginTemp);
    auto insert = db.bulkInsert(QString::fromLatin1(kCmMarginTemp.name), {QStringLiteral("CD"), QStringLiteral("CMMRG")});
    for (size_t c = 0; c < pass.counted.size(); ++c)
        if (pass.counted[c]) insert->add({pass.clients.text(quint32(c)), roundHalfAway(pass.margin[c], 2)});
    insert->finish();
    indexTempTable(db, kCmMarginTemp);
    refreshStatistics(db, QString::fromLatin1(kCmMarginTemp.name), {QStringLiteral("CD")});
    const qint64 written = db.exec(QStringLiteral("UPDATE %1 AS N SET TOTAL_MARGIN = (SELECT C.CMMRG FROM %2 C WHERE C.CD = N.CODE)"
                                                  " WHERE N.WDATE = :D AND N.SEGMENT = 'CM'")
                                       .arg(nmass, QString::fromLatin1(kCmMarginTemp.name)),
                                   {{QStringLiteral("D"), date}});
    tx.commit();
    return written;
}

}  // namespace tamvex::peak
