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

// Memory for the sorts of the grouping (PostgreSQL).
constexpr int kGroupingMb = 128;

const TempTable kCmMarginTemp{"CMMARGIN_TEMP", "CD VARCHAR2(25), CMMRG NUMBER(14,2)", {{"CMMARGIN_TEMP_IX1", "CD"}}};

QString key(const QString& a, const QString& b) { return a + QLatin1Char('\x1f') + b; }

std::optional<double> sumOf(const Row& r, int i) { return r.isNull(i) ? std::nullopt : std::optional<double>(r.num(i)); }

// The values of one trade date, added to each client's sum. The working date counts the
// settlement types "NN", "NG" (net) and "NW", "NU" (by trade); the previous bill date "NN" and
// "NW".
void addDate(Session& session, const QDate& day, bool working, QHash<QString, double>& margins)
{
    Db& db = session.db();
    const QStringList kinds = working ? QStringList{QStringLiteral("NN"), QStringLiteral("NG"), QStringLiteral("NW"), QStringLiteral("NU")}
                                      : QStringList{QStringLiteral("NN"), QStringLiteral("NW")};
    // The trades' settlement types as prefixes: the planner sizes a LIKE prefix from the
    // column's statistics, where it takes SUBSTR(...) IN for a few rows and splits the grouping
    // of a day's trades over parallel workers.
    QStringList prefixes, types;
    for (const QString& kind : kinds) {
        prefixes << QStringLiteral("T.TRN_SETTNO LIKE '%1%'").arg(kind);
        types << QStringLiteral("'%1'").arg(kind);
    }
    const QString typed = QLatin1Char('(') + prefixes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    const Binds binds{{QStringLiteral("T"), day}};
    QHash<QString, std::vector<double>> rates;
    {
        // Per settlement, client and scrip: the net sums, the purchases and the sales.
        const SortedGrouping sorted(db, kGroupingMb);
        Result groups = db.query(
            QStringLiteral("SELECT T.TRN_SETTNO, T.TRN_CLIENTCD, T.TRN_SCRIP, SUM(T.TRN_QTY), SUM(T.TRN_QTY * T.TRN_MKTRATE),"
                           " SUM(CASE WHEN T.TRN_QTY > 0 THEN T.TRN_QTY * T.TRN_MKTRATE END), SUM(CASE WHEN T.TRN_QTY < 0 THEN T.TRN_QTY END),"
                           " SUM(CASE WHEN T.TRN_QTY < 0 THEN T.TRN_QTY * T.TRN_MKTRATE END) FROM %1 T"
                           " WHERE T.TRN_DATE = :T AND T.TRN_CLIENTCD <> 'CNSE' AND %2"
                           " AND EXISTS (SELECT 1 FROM %3 H WHERE H.SH_CODE = T.TRN_SCRIP) GROUP BY T.TRN_SETTNO, T.TRN_CLIENTCD, T.TRN_SCRIP")
                .arg(session.table(QStringLiteral("TRNMAST")), typed, session.table(QStringLiteral("SHAREMST"))),
            binds);
        while (groups.next()) {
            const Row& r = groups.row();
            const QString client = r.text(1);
            const bool net = r.text(0).startsWith(QLatin1String("NN")) || r.text(0).startsWith(QLatin1String("NG"));
            const std::optional<double> qty = sumOf(r, 3), value = sumOf(r, 4), bought = sumOf(r, 5), soldQty = sumOf(r, 6), sold = sumOf(r, 7);
            // Net purchases and purchases by trade; the sale rates.
            if (net && qty && value && *qty > 0) margins[client] += roundHalfAway(std::abs(*value) / 5, 2);
            if (!net && bought) margins[client] += roundHalfAway(*bought / 5, 2);
            if (net && qty && value && *qty < 0) rates[key(client, r.text(2))].push_back(roundHalfAway(*value / *qty, 2));
            if (!net && soldQty && sold) rates[key(client, r.text(2))].push_back(roundHalfAway(*sold / *soldQty, 2));
        }
    }
    // What each client still owes of a scrip (the billed obligations less the early pay-in), at
    // each of its sale rates.
    const QString owed = QStringLiteral("SUM(CASE WHEN L.SCROLLNO IS NULL THEN -COALESCE(L.DEBIT, 0) WHEN L.EARLY_PAYIN = 'E'"
                                        " THEN COALESCE(L.CREDIT, 0) - COALESCE(L.DEBIT, 0) ELSE 0 END)");
    Result open = db.query(QStringLiteral("SELECT L.CLIENTCD, L.SCRIPCD, %1 FROM %2 L WHERE L.TRXTYPE = 'C' AND L.SETTNO IN"
                                          " (SELECT F.SETTNO FROM %3 F WHERE F.PERIODFROM = :T AND SUBSTR(F.SETTNO, 1, 2) IN (%4))"
                                          " GROUP BY L.CLIENTCD, L.SCRIPCD HAVING %1 < 0")
                               .arg(owed, session.table(QStringLiteral("DEMATLGR")), session.table(QStringLiteral("SETTFILE")), types.join(QStringLiteral(", "))),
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
