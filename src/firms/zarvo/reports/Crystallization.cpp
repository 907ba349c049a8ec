#include "firms/zarvo/reports/Crystallization.h"

#include <QHash>
#include <QSet>
#include <map>

#include "core/rules/Postings.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/Names.h"

namespace tamvex::zarvo::reports {

namespace {

// The ledgers and the keys their rows are summed under: the equity ledger by segment class,
// the commodity and currency ledgers by exchange.
enum Source { Equity, Commodity, Currency };
constexpr int kSources = 3;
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

void readLedger(Db& db, const QString& table, Source s, const QDate& first, const QDate& last, LedgerSums& into)
{
    const QString key = keyExpr(s);
    const QString read = QStringLiteral("TRN_TYPE IS NOT NULL AND TRN_TYPE <> 'M'");
    const QString amount = QStringLiteral("NVL(CREDIT, 0) - NVL(DEBIT, 0)");
    const Binds before{{QStringLiteral("F"), first}};
    // Before the window only the ledger columns count: the equity and commodity ledgers are
    // summed per account alone, each column a conditional sum. The date is a condition of the
    // sums, not of the rows, and the ledger is read in one pass rather than in the order of
    // the account index (SQLite would fetch each row through it).
    if (s == Currency) {
        for (const Row& r : db.rows(QStringLiteral("SELECT PARTY_CD, %1, SUM(CASE WHEN WDATE < :F THEN %2 ELSE 0 END) FROM %3%5 WHERE %4"
                                                   " GROUP BY PARTY_CD, %1")
                                        .arg(key, amount, table, read, dialect::fullScan(db.engine())),
                                    before))
            into[r.text(0)].opening[r.text(1)] += r.num(2);
    } else {
        const QString a = s == Equity ? QStringLiteral("SEGMENT IN ('NSE', 'BSE')") : QStringLiteral("EXCHANGE = 'MCX'");
        const QString b = s == Equity ? QStringLiteral("(SEGMENT IS NULL OR SEGMENT = 'NFO')") : QStringLiteral("EXCHANGE = 'NCDEX'");
        const QString ka = s == Equity ? kCm : QStringLiteral("MCX"), kb = s == Equity ? kNfo : QStringLiteral("NCDEX");
        for (const Row& r : db.rows(QStringLiteral("SELECT PARTY_CD, SUM(CASE WHEN WDATE < :F AND %1 THEN %3 ELSE 0 END),"
                                                   " SUM(CASE WHEN WDATE < :F AND %2 THEN %3 ELSE 0 END) FROM %4%6 WHERE %5 GROUP BY PARTY_CD")
                                        .arg(a, b, amount, table, read, dialect::fullScan(db.engine())),
                                    before)) {
            AccountSums& sums = into[r.text(0)];
            sums.opening[ka] += r.num(1);
            sums.opening[kb] += r.num(2);
        }
    }
    for (const Row& r :
         db.rows(QStringLiteral("SELECT PARTY_CD, WDATE, %1, SUM(%2) FROM %3 WHERE %4 AND WDATE >= :F AND WDATE <= :L"
                                " GROUP BY PARTY_CD, WDATE, %1")
                     .arg(key, amount, table, read),
                 {{QStringLiteral("F"), first}, {QStringLiteral("L"), last}}))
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
                           postings::toPaisa(r.num(4)), std::nullopt};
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
    readLedger(db, own("PARTYTRN"), Equity, first, last, sums[Equity]);
    readLedger(db, in(comm, "PARTYTRN"), Commodity, first, last, sums[Commodity]);
    readLedger(db, in(curr, "PARTYTRN"), Currency, first, last, sums[Currency]);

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
        row.finBal = postings::toPaisa(balance);
    }
    return rows;
}

}  // namespace tamvex::zarvo::reports
