#include "firms/zarvo/reports/Crystallization.h"

#include <QHash>
#include <QSet>
#include <map>
#include <optional>

#include "core/rules/Postings.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/Names.h"
#include "platform/db/PlannerSettings.h"

namespace tamvex::zarvo::reports {

namespace {

// The ledgers and the keys their rows are summed under: the equity ledger by segment class,
// the commodity and currency ledgers by exchange.
enum Source { Equity, Commodity, Currency };
constexpr int kSources = 3;
constexpr int kWindowSortMb = 64;
const QString kCm = QStringLiteral("CM"), kNfo = QStringLiteral("NFO"), kOther = QStringLiteral("-");

// One account's sums in one ledger: before the window, and per date of the window.
struct AccountSums {
    QHash<QString, double> opening;                  // key: amount
    std::map<QDate, QHash<QString, double>> window;  // date: key: amount
};
using LedgerSums = QHash<QString, AccountSums>;     // account

// An account whose rows count for a client; `exchange` empty: rows of every key.
struct Contribution {
    Source source;
    QString account;
    QString exchange;
};

QString keyExpr(Source s)
{
    if (s == Equity)
        return QStringLiteral("CASE WHEN SEGMENT IN ('NSE', 'BSE') THEN 'CM' WHEN SEGMENT IS NULL OR SEGMENT = 'NFO' THEN 'NFO'"
                              " ELSE '-' END");
    return QStringLiteral("NVL(EXCHANGE, '-')");
}

// `accounts`: a statement of the accounts whose balances can be shown (bound :BF, :BT).
void readLedger(Db& db, const QString& table, Source s, const QDate& first, const QDate& last, const QString& accounts,
                const Binds& billDates, LedgerSums& into)
{
    const QString key = keyExpr(s);
    const QString read = QStringLiteral("TRN_TYPE IS NOT NULL AND TRN_TYPE <> 'M'");
    const QString amount = QStringLiteral("NVL(CREDIT, 0) - NVL(DEBIT, 0)");
    Binds before{{QStringLiteral("F"), first}};
    before.insert(before.end(), billDates.begin(), billDates.end());
    // Before the window only the ledger columns count, and only the accounts of the bills: the
    // equity and commodity ledgers are summed per account alone, each column a conditional sum
    // that adds only its own rows. The ledger is read in one pass rather than in the order of
    // the account index (SQLite would fetch each row through it).
    const QString rows =
        QStringLiteral("%1%2 WHERE %3 AND WDATE < :F AND PARTY_CD IN (%4)").arg(table, dialect::fullScan(db.engine()), read, accounts);
    if (s == Currency) {
        for (const Row& r : db.rows(QStringLiteral("SELECT PARTY_CD, %1, SUM(%2) FROM %3 GROUP BY PARTY_CD, %1").arg(key, amount, rows),
                                    before))
            into[r.text(0)].opening[r.text(1)] += r.num(2);
    } else {
        const QString a = s == Equity ? QStringLiteral("SEGMENT IN ('NSE', 'BSE')") : QStringLiteral("EXCHANGE = 'MCX'");
        const QString b = s == Equity ? QStringLiteral("(SEGMENT IS NULL OR SEGMENT = 'NFO')") : QStringLiteral("EXCHANGE = 'NCDEX'");
        const QString ka = s == Equity ? kCm : QStringLiteral("MCX"), kb = s == Equity ? kNfo : QStringLiteral("NCDEX");
        for (const Row& r : db.rows(QStringLiteral("SELECT PARTY_CD, SUM(CASE WHEN %1 THEN %3 END), SUM(CASE WHEN %2 THEN %3 END)"
                                                   " FROM %4 GROUP BY PARTY_CD")
                                        .arg(a, b, amount, rows),
                                    before)) {
            AccountSums& sums = into[r.text(0)];
            sums.opening[ka] += r.num(1);
            sums.opening[kb] += r.num(2);
        }
    }
    // The window's rows are sorted for their groups in memory rather than on disk.
    std::vector<Row> window;
    {
        std::optional<Transaction> tx;
        if (db.engine() == Engine::Postgres) tx.emplace(db);
        {
            const SortedGrouping sorted(db, kWindowSortMb);
            window = db.rows(QStringLiteral("SELECT PARTY_CD, WDATE, %1, SUM(%2) FROM %3 WHERE %4 AND WDATE >= :F AND WDATE <= :L"
                                            " GROUP BY PARTY_CD, WDATE, %1")
                                 .arg(key, amount, table, read),
                             {{QStringLiteral("F"), first}, {QStringLiteral("L"), last}});
        }
        if (tx) tx->commit();
    }
    for (const Row& r : window)
        into[r.text(0)].window[r.date(1)][r.text(2)] += r.num(3);
}

// The ledger key of a bill's segment; empty when no ledger column holds it.
std::optional<std::pair<Source, QString>> ledgerOf(const QString& exch)
{
    if (exch == kCm) return std::pair{Equity, kCm};
    if (exch == kNfo) return std::pair{Equity, kNfo};
    if (exch == QLatin1String("CURR")) return std::pair{Currency, QString()};
    if (exch == QLatin1String("MCX") || exch == QLatin1String("NCDEX")) return std::pair{Commodity, exch};
    return std::nullopt;
}

bool wanted(const QString& segment, const QString& exch)
{
    if (segment == QLatin1String("CM")) return exch == kCm;
    if (segment == QLatin1String("FO")) return exch == kNfo;
    if (segment == QLatin1String("CURR")) return exch == QLatin1String("CURR");
    if (segment == QLatin1String("COM")) return exch == QLatin1String("MCX") || exch == QLatin1String("NCDEX");
    return true;
}

}  // namespace

std::vector<CrystalRow> crystallization(Session& session, const CrystalOptions& o)
{
    std::vector<CrystalRow> rows;
    if (!o.from.isValid() || !o.to.isValid() || o.to < o.from) return rows;
    Db& db = *session.con1;
    const QString comm = QStringLiteral("COMM"), curr = QStringLiteral("CURR");
    const auto own = [&](const char* t) { return session.table(QLatin1String(t)); };
    const auto in = [&](const QString& schema, const char* t) { return qualified(schema, QLatin1String(t)); };

    QSet<QString> members;  // the clearing members' own codes
    for (const Row& r : db.rows(QStringLiteral("SELECT FOCMID FROM %1 WHERE FOCMID IS NOT NULL UNION SELECT COMCMID FROM %2"
                                               " WHERE COMCMID IS NOT NULL UNION SELECT COMCMID FROM %3 WHERE COMCMID IS NOT NULL")
                                    .arg(own("PARA"), in(comm, "PARA"), in(curr, "CUPARA"))))
        members.insert(r.text(0));

    const Binds range{{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}};
    const auto bills = [&](const QString& exch, const QString& sql) {
        if (!exch.isEmpty() && !wanted(o.segment, exch)) return;
        for (const Row& r : db.rows(sql, range)) {
            CrystalRow row{r.text(0), r.text(1), exch.isEmpty() ? r.text(5) : exch, r.date(2), r.date(3),
                           toPaisa(r.num(4)), std::nullopt};
            if (members.contains(row.code) || !wanted(o.segment, row.exch)) continue;
            rows.push_back(std::move(row));
        }
    };
    bills(kCm, QStringLiteral("SELECT B.CLIENTCD, M.PAR_NAME, B.TDATE, B.DELVDATE, SUM(B.BALANCE) FROM %1 B"
                              " JOIN %2 M ON M.PAR_CODE = B.CLIENTCD WHERE B.TDATE >= :F AND B.TDATE <= :T"
                              " GROUP BY B.CLIENTCD, M.PAR_NAME, B.TDATE, B.DELVDATE ORDER BY B.CLIENTCD, B.TDATE, B.DELVDATE")
                   .arg(own("DELV100"), own("PARTYMST")));
    const QString derivative =
        QStringLiteral("SELECT B.CLIENTID, M.PAR_NAME, B.BDATE, B.BILLDATE, SUM(B.NETAMT)%4 FROM %1 B"
                       " JOIN %2 M ON M.PAR_CODE = B.CLIENTID WHERE B.BDATE >= :F AND B.BDATE <= :T"
                       " GROUP BY B.CLIENTID, M.PAR_NAME, %3B.BDATE, B.BILLDATE ORDER BY %3B.CLIENTID, B.BDATE, B.BILLDATE");
    bills(kNfo, derivative.arg(own("FOBILL"), own("PARTYMST"), QString(), QString()));
    bills(QStringLiteral("CURR"), derivative.arg(in(curr, "CUBILL"), in(curr, "CUPARTYMST"), QString(), QString()));
    if (o.segment != QLatin1String("CM") && o.segment != QLatin1String("FO") && o.segment != QLatin1String("CURR"))
        bills({}, derivative.arg(in(comm, "COBILL"), in(comm, "PARTYMST"), QStringLiteral("B.EXCHANGE, "),
                                 QStringLiteral(", B.EXCHANGE")));
    if (rows.empty()) return rows;

    // The balances: each ledger summed before the first posting date, and per date up to the last.
    QDate first, last;
    for (const CrystalRow& r : rows) {
        if (!r.postDate.isValid()) continue;
        if (!first.isValid() || r.postDate < first) first = r.postDate;
        if (!last.isValid() || r.postDate > last) last = r.postDate;
    }
    if (!first.isValid()) return rows;
    LedgerSums sums[kSources];
    // The accounts of each ledger a balance is shown from: the clients of its bills and, when
    // they count, the margin accounts.
    const auto accounts = [&](const QString& bills, const char* client, const char* date, const QString& margins) {
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= :BF AND %3 <= :BT%4")
            .arg(QLatin1String(client), bills, QLatin1String(date), o.includeMarginAccount ? QStringLiteral(" UNION ALL ") + margins : QString());
    };
    const Binds billDates{{QStringLiteral("BF"), o.from}, {QStringLiteral("BT"), o.to}};
    readLedger(db, own("PARTYTRN"), Equity, first, last,
               accounts(own("DELV100"), "CLIENTCD", "TDATE",
                        QStringLiteral("SELECT MARGINACCOUNT FROM %1 WHERE MARGINACCOUNT IS NOT NULL").arg(own("PARTYMST"))) +
                   QStringLiteral(" UNION ALL SELECT CLIENTID FROM %1 WHERE BDATE >= :BF AND BDATE <= :BT").arg(own("FOBILL")),
               billDates, sums[Equity]);
    readLedger(db, in(comm, "PARTYTRN"), Commodity, first, last,
               accounts(in(comm, "COBILL"), "CLIENTID", "BDATE",
                        QStringLiteral("SELECT CASHMARGINACCOUNTCODE FROM %1 WHERE CASHMARGINACCOUNTCODE IS NOT NULL")
                            .arg(in(comm, "PARTYMST_FIXES"))),
               billDates, sums[Commodity]);
    readLedger(db, in(curr, "PARTYTRN"), Currency, first, last,
               accounts(in(curr, "CUBILL"), "CLIENTID", "BDATE",
                        QStringLiteral("SELECT MARGINACCOUNT FROM %1 WHERE MARGINACCOUNT IS NOT NULL").arg(in(curr, "CUPARTYMST_FIXES"))),
               billDates, sums[Currency]);

    QHash<QString, QSet<std::pair<int, QString>>> margins;  // client: (source, account|exchange)
    if (o.includeMarginAccount) {
        for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE, MARGINACCOUNT FROM %1 WHERE MARGINACCOUNT IS NOT NULL")
                                        .arg(own("PARTYMST"))))
            margins[r.text(0)].insert({Equity, r.text(1) + QLatin1Char('|')});
        const auto fixes = [&](Source s, const QString& table, const char* column) {
            for (const Row& r : db.rows(QStringLiteral("SELECT PARTY_CD, EXCHANGE, %1 FROM %2 WHERE %1 IS NOT NULL AND EXCHANGE IS NOT NULL")
                                            .arg(QLatin1String(column), table)))
                margins[r.text(0)].insert({s, r.text(2) + QLatin1Char('|') + r.text(1)});
        };
        fixes(Commodity, in(comm, "PARTYMST_FIXES"), "CASHMARGINACCOUNTCODE");
        fixes(Currency, in(curr, "CUPARTYMST_FIXES"), "MARGINACCOUNT");
    }

    for (CrystalRow& row : rows) {
        if (!row.postDate.isValid()) continue;
        std::vector<Contribution> from;
        for (int s = 0; s < kSources; ++s) from.push_back({Source(s), row.code, {}});
        for (const auto& [s, text] : margins.value(row.code))
            from.push_back({Source(s), text.section(QLatin1Char('|'), 0, 0), text.section(QLatin1Char('|'), 1)});
        // The client's table row exists when a row read is dated on the posting date.
        bool dated = false;
        for (const Contribution& c : from) {
            const auto a = sums[c.source].constFind(c.account);
            if (a == sums[c.source].constEnd()) continue;
            const auto d = a->window.find(row.postDate);
            if (d == a->window.end()) continue;
            if (c.exchange.isEmpty() || d->second.contains(c.exchange)) dated = true;
        }
        const std::optional<std::pair<Source, QString>> ledger = ledgerOf(row.exch);
        if (!dated || !ledger) continue;
        double balance = 0;
        const auto add = [&](const QHash<QString, double>& amounts, const Contribution& c) {
            for (auto it = amounts.begin(); it != amounts.end(); ++it) {
                if (!c.exchange.isEmpty() && it.key() != c.exchange) continue;
                if (!ledger->second.isEmpty() && it.key() != ledger->second) continue;
                balance += it.value();
            }
        };
        for (const Contribution& c : from) {
            if (c.source != ledger->first) continue;
            const auto a = sums[c.source].constFind(c.account);
            if (a == sums[c.source].constEnd()) continue;
            add(a->opening, c);
            for (const auto& [date, amounts] : a->window) {
                if (date > row.postDate) break;
                add(amounts, c);
            }
        }
        row.finBal = toPaisa(balance);
    }
    return rows;
}

}  // namespace tamvex::zarvo::reports
