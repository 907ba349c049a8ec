#include "daily_collateral/margin_detail/passes/PassInputs.h"

#include <algorithm>

#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/session/Session.h"
#include "daily_collateral/masters/BrokerMasters.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/Db.h"

namespace tamvex::daily::margin {

namespace {

SegAmounts segColumns(const std::map<QString, double>& amounts, const QString& suffix)
{
    SegAmounts a{};
    for (Seg s : allo::kFoFirst) {
        const auto it = amounts.find(allo::segCode(s) + suffix);
        if (it != amounts.end()) a[size_t(s)] = it->second;
    }
    return a;
}

}  // namespace

QStringList proCodes(const QStringList& box)
{
    QStringList out;
    for (const QString& c : box)
        if (!c.isEmpty()) out << c;
    return out;
}

std::optional<BrokerCash> readBrokerCash(Session& session, const QDate& date, const OwnTable& table)
{
    const std::optional<CashRow> row = loadCashRow(session, date, table);
    if (!row) return std::nullopt;
    BrokerCash c;
    c.cash = segColumns(row->amounts, QStringLiteral("_CASH"));
    c.fd = segColumns(row->amounts, QStringLiteral("_FD"));
    c.fundedBg = segColumns(row->amounts, QStringLiteral("_FUNDED_BG"));
    c.nonFundedBg = segColumns(row->amounts, QStringLiteral("_NONFUNDED_BG"));
    const auto bank = row->amounts.find(QStringLiteral("BANKBALANCE"));
    if (bank != row->amounts.end()) c.bank = bank->second;
    return c;
}

std::vector<Seg> readSegmentOrder(Session& session)
{
    std::vector<Seg> order;
    Result q = session.db().query(QStringLiteral("SELECT SEG FROM %1 ORDER BY SEQ, SEG")
                                      .arg(session.table(QString::fromLatin1(kAllocationSeq.name))));
    while (q.next()) {
        const int s = allo::segOf(q.row().text(0));
        if (s >= 0) order.push_back(Seg(s));
    }
    return order;
}

Registrations refreshRegistrations(Session& session, const QDate& date)
{
    Db& db = session.db();
    const QString ucc = session.table(QString::fromLatin1(kUccCode.name));
    const Binds d{{QStringLiteral("D"), date}};
    // Rows that already hold their count are left alone, so a second Calc of the date writes none.
    db.exec(QStringLiteral("UPDATE %1 SET ACTIVE_COUNT = C.N FROM (SELECT CODE, COUNT(*) AS N FROM %1 WHERE TDATE = :D"
                           " AND ACTIVE = 'Y' GROUP BY CODE) C WHERE %2.TDATE = :D AND %2.ACTIVE = 'Y' AND %2.CODE = C.CODE"
                           " AND (%2.ACTIVE_COUNT IS NULL OR %2.ACTIVE_COUNT <> C.N)")
                .arg(ucc, QString::fromLatin1(kUccCode.name)),
            d);
    Registrations reg;
    Result q = db.query(QStringLiteral("SELECT CODE, SEG FROM %1 WHERE TDATE = :D AND ACTIVE = 'Y' AND CODE IS NOT NULL").arg(ucc), d);
    while (q.next()) {
        Registration& r = reg[q.row().text(0)];
        ++r.count;
        const int s = allo::segOf(q.row().text(1));
        if (s >= 0) r.segments |= 1u << s;
    }
    return reg;
}

std::vector<RemainingClient> readBalanceSeeds(Session& session, const QDate& date, BalanceTable table,
                                              const QSet<QString>& staged, const QStringList& proCodes, bool memberCodes)
{
    std::vector<RemainingClient> seeds;
    const QString members = memberCodes ? QString() : QStringLiteral(" AND CODE NOT LIKE 'M-%' AND CODE NOT LIKE 'C-%'");
    Result q = session.db().query(QStringLiteral("SELECT CODE, BAL FROM %1 WHERE WDATE = :D AND BAL > 0 AND CODE IS NOT NULL%2")
                                      .arg(session.table(tableName(table)), members),
                                  {{QStringLiteral("D"), date}});
    while (q.next()) {
        const QString code = q.row().text(0);
        if (staged.contains(code) || proCodes.contains(code)) continue;
        seeds.push_back({code, q.row().num(1), {}});
    }
    return seeds;
}

QHash<QString, QString> readShortNames(Session& session, bool commodity)
{
    const QString sql = commodity
        ? QStringLiteral("SELECT PARTY_CD, SHORTCODE FROM %1 WHERE EXCHANGE = 'MCX' AND PARTY_CD IS NOT NULL"
                         " AND SHORTCODE IS NOT NULL ORDER BY PARTY_CD, SHORTCODE")
              .arg(session.table(QStringLiteral("PARTYMST_FIXES")))
        : QStringLiteral("SELECT PAR_CODE, SHORTNM FROM %1 WHERE PAR_CODE IS NOT NULL AND SHORTNM IS NOT NULL"
                         " ORDER BY PAR_CODE, SHORTNM")
              .arg(session.table(QStringLiteral("PARTYMST")));
    QHash<QString, QString> names;
    Result q = session.db().query(sql);
    while (q.next()) names.insert(q.row().text(0), q.row().text(1));  // of several rows, the last
    return names;
}

}  // namespace tamvex::daily::margin
