#include "peak_margin/CmMarginUpdate.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/rules/ReplaceRows.h"
#include "core/schema/TempTable.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/MarginImportTables.h"
#include "platform/db/Db.h"
#include "platform/db/PlannerSettings.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::peak {

namespace {

const TempTable kCmMarginTemp{"CMMARGIN_TEMP", "CD VARCHAR2(25), CMMRG NUMBER(14,2)", {{"CMMARGIN_TEMP_IX1", "CD"}}};

// A client and scrip.
using ClientScrip = std::pair<QString, QString>;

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

// Small numbers for the texts of a day's trades, so that a group's key is one number.
class TextIds {
public:
    quint32 id(const QString& text)
    {
        if (const auto it = ids_.constFind(text); it != ids_.cend()) return *it;
        const auto id = quint32(texts_.size());
        ids_.insert(text, id);
        texts_.push_back(text);
        return id;
    }
    const QString& text(quint32 id) const { return texts_[id]; }
    size_t size() const { return texts_.size(); }

private:
    QHash<QString, quint32> ids_;
    std::vector<QString> texts_;
};

// The values of one trade date, added to each client's sum. The working date counts the
// settlement types "NN", "NG" (net) and "NW", "NU" (by trade); the previous bill date "NN" and
// "NW".
void addDate(Session& session, const QDate& day, bool working, const QSet<QString>& scrips, QHash<QString, double>& margins)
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

    // What each client still owes of a scrip in the date's settlements: the billed obligations
    // less the early pay-in.
    QHash<ClientScrip, double> owed;
    const QString owedSum = QStringLiteral("SUM(CASE WHEN L.SCROLLNO IS NULL THEN -COALESCE(L.DEBIT, 0) WHEN L.EARLY_PAYIN = 'E'"
                                           " THEN COALESCE(L.CREDIT, 0) - COALESCE(L.DEBIT, 0) ELSE 0 END)");
    Result open = db.query(QStringLiteral("SELECT L.CLIENTCD, L.SCRIPCD, %1 FROM %2 L WHERE L.TRXTYPE = 'C' AND L.SETTNO IN"
                                          " (SELECT F.SETTNO FROM %3 F WHERE F.PERIODFROM = :T AND SUBSTR(F.SETTNO, 1, 2) IN (%4))"
                                          " GROUP BY L.CLIENTCD, L.SCRIPCD HAVING %1 < 0")
                               .arg(owedSum, session.table(QStringLiteral("DEMATLGR")), session.table(QStringLiteral("SETTFILE")),
                                    types.join(QStringLiteral(", "))),
                           binds);
    while (open.next()) {
        const Row& r = open.row();
        owed.insert({r.text(0), r.text(1)}, r.num(2));
    }

    // The day's trades summed per settlement, client and scrip here: they come through the
    // date's index unsorted, which costs the database far less than grouping them.
    // Key: settlement (16 bits), client and scrip (24 bits each).
    QHash<quint64, GroupSums> groups;
    TextIds settlements, clients, scripIds;
    Result trades = db.query(QStringLiteral("SELECT T.TRN_SETTNO, T.TRN_CLIENTCD, T.TRN_SCRIP, T.TRN_QTY, T.TRN_MKTRATE FROM %1 T"
                                            " WHERE T.TRN_DATE = :T AND T.TRN_CLIENTCD <> 'CNSE' AND %2")
                                 .arg(session.table(QStringLiteral("TRNMAST")), typed),
                             binds);
    while (trades.next()) {
        const Row& r = trades.row();
        if (r.isNull(3)) continue;  // adds to no sum
        const QString scrip = r.text(2);
        if (!scrips.contains(scrip)) continue;
        const quint64 key = quint64(settlements.id(r.text(0))) << 48 | quint64(clients.id(r.text(1))) << 24 | scripIds.id(scrip);
        if (settlements.size() > 0x10000 || clients.size() > 0x1000000 || scripIds.size() > 0x1000000)
            throw DbError(QStringLiteral("The trades of %1 hold more settlements, clients or scrips than the CM margin update can count.")
                              .arg(day.toString(QStringLiteral("dd-MM-yyyy"))));
        GroupSums& g = groups[key];
        const double qty = r.num(3);
        g.add(g.qty, GroupSums::kQty, qty);
        const bool valued = !r.isNull(4);
        const double value = qty * r.num(4);
        if (valued) g.add(g.value, GroupSums::kValue, value);
        if (qty > 0 && valued) g.add(g.bought, GroupSums::kBought, value);
        if (qty < 0) g.add(g.soldQty, GroupSums::kSoldQty, qty);
        if (qty < 0 && valued) g.add(g.sold, GroupSums::kSold, value);
    }

    // In key order, so that each client's terms are added in the same order on every run.
    std::vector<quint64> keys;
    keys.reserve(size_t(groups.size()));
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) keys.push_back(it.key());
    std::sort(keys.begin(), keys.end());
    for (const quint64 key : keys) {
        const QString& settNo = settlements.text(quint32(key >> 48));
        const QString& client = clients.text(quint32(key >> 24 & 0xFFFFFF));
        const GroupSums& g = *groups.constFind(key);
        const bool net = settNo.startsWith(QLatin1String("NN")) || settNo.startsWith(QLatin1String("NG"));
        const bool netSums = net && g.has(GroupSums::kQty) && g.has(GroupSums::kValue);
        // Net purchases and purchases by trade.
        if (netSums && g.qty > 0) margins[client] += roundHalfAway(std::abs(g.value) / 5, 2);
        if (!net && g.has(GroupSums::kBought)) margins[client] += roundHalfAway(g.bought / 5, 2);
        // A sale rate values what the client still owes of the scrip, once per sale rate.
        std::optional<double> rate;
        if (netSums && g.qty < 0) rate = roundHalfAway(g.value / g.qty, 2);
        if (!net && g.has(GroupSums::kSoldQty) && g.has(GroupSums::kSold)) rate = roundHalfAway(g.sold / g.soldQty, 2);
        if (!rate) continue;
        const ClientScrip pair{client, scripIds.text(quint32(key & 0xFFFFFF))};
        if (const auto o = owed.constFind(pair); o != owed.cend()) margins[client] += std::abs(*o * *rate) / 5;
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
    QHash<QString, double> margins;
    // Trades of scrips missing from the scrip master never count.
    QSet<QString> scrips;
    for (const Row& r : db.rows(QStringLiteral("SELECT SH_CODE FROM %1 WHERE SH_CODE IS NOT NULL").arg(session.table(QStringLiteral("SHAREMST")))))
        scrips.insert(r.text(0));
    addDate(session, date, true, scrips, margins);
    if (previousBillDate.isValid()) addDate(session, previousBillDate, false, scrips, margins);
    emptyTempTable(db, kCmMarginTemp);
    auto insert = db.bulkInsert(QString::fromLatin1(kCmMarginTemp.name), {QStringLiteral("CD"), QStringLiteral("CMMRG")});
    for (auto it = margins.cbegin(); it != margins.cend(); ++it) insert->add({it.key(), roundHalfAway(it.value(), 2)});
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
