#include "peak_margin/CmMarginUpdate.h"

#include <QHash>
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

// A sum as SQL keeps it: empty until a value is added.
void add(std::optional<double>& sum, double value) { sum = sum.value_or(0) + value; }

// One settlement, client and scrip of a date's trades.
struct TradeGroup {
    QString client, scrip;
    bool net = false;  // the settlement's trades count net
    std::optional<double> qty, value, bought, soldQty, sold;
};

QString key(const QString& a, const QString& b) { return a + QLatin1Char('\x1f') + b; }

// The values of one trade date, added to each client's sum. The working date counts the
// settlement types "NN", "NG" (net) and "NW", "NU" (by trade); the previous bill date "NN" and
// "NW".
void addDate(Session& session, const QDate& day, bool working, QHash<QString, double>& margins)
{
    Db& db = session.db();
    const QString types = working ? QStringLiteral("'NN', 'NG', 'NW', 'NU'") : QStringLiteral("'NN', 'NW'");
    const Binds binds{{QStringLiteral("T"), day}};
    QHash<QString, TradeGroup> groups;
    Result trades = db.query(QStringLiteral("SELECT T.TRN_SETTNO, T.TRN_CLIENTCD, T.TRN_SCRIP, T.TRN_QTY, T.TRN_MKTRATE FROM %1 T"
                                            " WHERE T.TRN_DATE = :T AND T.TRN_CLIENTCD <> 'CNSE' AND SUBSTR(T.TRN_SETTNO, 1, 2) IN (%2)"
                                            " AND EXISTS (SELECT 1 FROM %3 H WHERE H.SH_CODE = T.TRN_SCRIP)")
                                 .arg(session.table(QStringLiteral("TRNMAST")), types, session.table(QStringLiteral("SHAREMST"))),
                             binds);
    while (trades.next()) {
        const Row& r = trades.row();
        TradeGroup& g = groups[key(r.text(0), key(r.text(1), r.text(2)))];
        if (g.client.isEmpty()) {
            g.client = r.text(1);
            g.scrip = r.text(2);
            g.net = r.text(0).startsWith(QLatin1String("NN")) || (working && r.text(0).startsWith(QLatin1String("NG")));
        }
        if (r.isNull(3)) continue;
        const double q = r.num(3);
        add(g.qty, q);
        if (q < 0) add(g.soldQty, q);
        if (r.isNull(4)) continue;
        const double v = q * r.num(4);
        add(g.value, v);
        if (q > 0) add(g.bought, v);
        if (q < 0) add(g.sold, v);
    }
    // Net purchases and purchases by trade; the sale rates.
    QHash<QString, std::vector<double>> rates;
    for (const TradeGroup& g : std::as_const(groups)) {
        if (g.net && g.qty && g.value && *g.qty > 0) margins[g.client] += roundHalfAway(std::abs(*g.value) / 5, 2);
        if (!g.net && g.bought) margins[g.client] += roundHalfAway(*g.bought / 5, 2);
        if (g.net && g.qty && g.value && *g.qty < 0) rates[key(g.client, g.scrip)].push_back(roundHalfAway(*g.value / *g.qty, 2));
        if (!g.net && g.soldQty && g.sold) rates[key(g.client, g.scrip)].push_back(roundHalfAway(*g.sold / *g.soldQty, 2));
    }
    // What each client still owes of a scrip (the billed obligations less the early pay-in), at
    // each of its sale rates.
    const QString owed = QStringLiteral("SUM(CASE WHEN L.SCROLLNO IS NULL THEN -COALESCE(L.DEBIT, 0) WHEN L.EARLY_PAYIN = 'E'"
                                        " THEN COALESCE(L.CREDIT, 0) - COALESCE(L.DEBIT, 0) ELSE 0 END)");
    Result open = db.query(QStringLiteral("SELECT L.CLIENTCD, L.SCRIPCD, %1 FROM %2 L WHERE L.TRXTYPE = 'C' AND L.SETTNO IN"
                                          " (SELECT F.SETTNO FROM %3 F WHERE F.PERIODFROM = :T AND SUBSTR(F.SETTNO, 1, 2) IN (%4))"
                                          " GROUP BY L.CLIENTCD, L.SCRIPCD HAVING %1 < 0")
                               .arg(owed, session.table(QStringLiteral("DEMATLGR")), session.table(QStringLiteral("SETTFILE")), types),
                           binds);
    while (open.next()) {
        const Row& r = open.row();
        const auto it = rates.constFind(key(r.text(0), r.text(1)));
        if (it == rates.cend()) continue;
        for (const double rate : *it) margins[r.text(0)] += std::abs(r.num(2) * rate) / 5;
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
    addDate(session, date, true, margins);
    if (previousBillDate.isValid()) addDate(session, previousBillDate, false, margins);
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
