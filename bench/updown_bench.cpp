// bench_updown: times the Up_Down screen's Show of a day (the day's CM, F&O, currency, MCX and
// NCDEX bills of every client against the client's balance of the CLR date, split into what
// the client's money covers and what the firm pays in) and prints it as a ratio to one
// hand-written UNION ALL statement giving the same rows, measured in the same run on the
// demo firm (target 1.5).
//
//   bench_updown (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
//
// The day is a year after the last ledger date and the CLR date the day before it; their
// bills and balances are the benchmark's own, added once to the data source (one statement
// per table; the day's DELV100 rows of settlement "BNCHUD" mark a source that has them) and
// removed at the end.
#include <cmath>
#include <functional>

#include "DemoSource.h"
#include "exchange_files/updown/UpDown.h"
#include "platform/db/Ddl.h"
#include "supervision/TableCreate.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const QString kSett = QStringLiteral("BNCHUD");

// The clients of the day, numbered.
const QString kClients = QStringLiteral("(SELECT PAR_CODE, ROW_NUMBER() OVER (ORDER BY PAR_CODE) AS K FROM SYSADM.PARTYMST"
                                        " WHERE GROUPLEVEL1 = 'Sundry Debtors/Creditors') P");

struct Sources {
    QString delv, fo, cu, co, bal;  // empty: the data source has no such table
};

Sources sources(Session& session)
{
    Catalog cat(session.db());
    Sources s;
    const auto pick = [&](const char* owner, const char* table, const char* dateColumn) {
        return cat.tableExists(QLatin1String(owner), QLatin1String(table)) &&
                       cat.columnExists(QLatin1String(owner), QLatin1String(table), QLatin1String(dateColumn))
                   ? session.table(QLatin1String(table), QString(), QLatin1String(owner))
                   : QString();
    };
    s.delv = pick("SYSADM", "DELV100", "DELVDATE");
    s.fo = pick("SYSADM", "FOBILL", "BILLDATE");
    s.cu = pick("CURR", "CUBILL", "BILLDATE");
    s.co = pick("COMM", "COBILL", "BILLDATE");
    s.bal = session.table(QStringLiteral("DRCRCODE_REAL"));
    return s;
}

// The day's bills and the CLR date's balances, unless the data source has them.
void addDay(Db& con, const Sources& s, const Binds& days)
{
    if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DELVDATE = :D AND SETTNO = '%2'").arg(s.delv, kSett), days).toLongLong() > 0)
        return;
    Transaction tx(con);
    // Four clients in five owe on the CM bill; two in three on the F&O bill.
    con.exec(QStringLiteral("INSERT INTO %1 (CLIENTCD, SETTNO, BILLNO, TDATE, DELVDATE, BALANCE)"
                            " SELECT PAR_CODE, '%2', CONCAT('UD', PAR_CODE), :D, :D, CASE WHEN MOD(K, 5) = 0 THEN 500"
                            " ELSE 0 - (1000 + MOD(K * 37, 50000)) - 0.25 END FROM %3")
                 .arg(s.delv, kSett, kClients),
             days);
    const QString bill = QStringLiteral("INSERT INTO %1 (CLIENTID, BDATE, BILLDATE, EXCHANGE, NETAMT)"
                                        " SELECT PAR_CODE, :D, :D, %2, %3 FROM %4 WHERE %5");
    if (!s.fo.isEmpty())
        con.exec(bill.arg(s.fo, QStringLiteral("'NFO'"),
                          QStringLiteral("CASE WHEN MOD(K, 3) = 0 THEN 800 ELSE 0 - (500 + MOD(K * 53, 90000)) - 0.5 END"), kClients,
                          QStringLiteral("1 = 1")),
                 days);
    if (!s.cu.isEmpty())
        con.exec(bill.arg(s.cu, QStringLiteral("'CDS'"), QStringLiteral("0 - (200 + MOD(K * 29, 20000))"), kClients,
                          QStringLiteral("MOD(K, 4) = 0")),
                 days);
    if (!s.co.isEmpty())
        con.exec(bill.arg(s.co, QStringLiteral("CASE WHEN MOD(K, 3) = 1 THEN 'MCX' ELSE 'NCDEX' END"),
                          QStringLiteral("CASE WHEN MOD(K, 9) = 4 THEN 300 ELSE 0 - (100 + MOD(K * 41, 30000)) - 0.75 END"), kClients,
                          QStringLiteral("MOD(K, 3) = 1 OR MOD(K, 7) = 2")),
                 days);
    con.exec(QStringLiteral("INSERT INTO %1 (WDATE, CODE, BAL) SELECT :C, PAR_CODE, MOD(K * 7919, 200000) - 60000 FROM %2")
                 .arg(s.bal, kClients),
             days);
    tx.commit();
}

// The day's bills and the CLR date's balances taken out again: left in the data source, they
// would make every client active and the last bill day a year later for other benchmarks.
void removeDay(Db& con, const Sources& s, const Binds& days)
{
    Transaction tx(con);
    con.exec(QStringLiteral("DELETE FROM %1 WHERE DELVDATE = :D AND SETTNO = '%2'").arg(s.delv, kSett), days);
    for (const QString& t : {s.fo, s.cu, s.co})
        if (!t.isEmpty()) con.exec(QStringLiteral("DELETE FROM %1 WHERE BDATE = :D AND BILLDATE = :D").arg(t), days);
    con.exec(QStringLiteral("DELETE FROM %1 WHERE WDATE = :C AND CODE IN (SELECT PAR_CODE FROM %2)").arg(s.bal, kClients), days);
    tx.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    return runDemoBench(
        argc, argv, QStringLiteral("Times the Up_Down Show of a day against one hand-written union statement."), {},
        [](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate date = demoAsOn(*db, p, opts.demo).addYears(1);
            const QDate clrDate = date.addDays(-1);
            DemoSession demo(ci);
            Session& session = demo.session;
            Db& con = session.db();
            TABLECREATE(session);
            const Sources s = sources(session);
            if (s.delv.isEmpty()) throw DbError(QStringLiteral("the data source has no DELV100"));
            const Binds days{{QStringLiteral("D"), date}, {QStringLiteral("C"), clrDate}};
            addDay(con, s, days);
            const AtEnd removed{[&] { removeDay(con, s, days); }};
            for (const QString& t : {s.delv, s.fo, s.cu, s.co, s.bal})
                if (!t.isEmpty()) ddl::analyze(con, t.section(QLatin1Char('.'), 0, 0), t.section(QLatin1Char('.'), 1));
            out(QStringLiteral("%1: Up_Down Show of %2 on CLR date %3 (%4 clients with balances; bills of %5)")
                    .arg(engineName(ci.engine))
                    .arg(date.toString(Qt::ISODate))
                    .arg(clrDate.toString(Qt::ISODate))
                    .arg(con.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WDATE = :C").arg(s.bal), days).toLongLong())
                    .arg(QStringList{s.delv, s.fo, s.cu, s.co}.filter(QLatin1String(".")).join(QStringLiteral(", "))));

            // The same rows in one statement: each source's per-client sum, grouped, with the split.
            QStringList parts;
            const auto branch = [&](int column, const QString& table, const char* code, const char* amount, const QString& where,
                                    bool negativeSum) {
                static const char* const names[] = {"CM", "FO", "CUR", "MCX", "NCDEX", "BAL"};
                QStringList cols;
                for (int c = 0; c < 6; ++c)
                    cols << (c == column ? QStringLiteral("SUM(%1)").arg(QLatin1String(amount)) : QStringLiteral("0")) +
                                QStringLiteral(" AS ") + QLatin1String(names[c]);
                parts << QStringLiteral("SELECT %1 AS CODE, %2 FROM %3 WHERE %4 GROUP BY %1%5")
                             .arg(QLatin1String(code), cols.join(QStringLiteral(", ")), table, where,
                                  negativeSum ? QStringLiteral(" HAVING SUM(%1) < 0").arg(QLatin1String(amount)) : QString());
            };
            branch(0, s.delv, "CLIENTCD", "BALANCE", QStringLiteral("DELVDATE = :D AND BALANCE < 0"), false);
            if (!s.fo.isEmpty()) branch(1, s.fo, "CLIENTID", "NETAMT", QStringLiteral("BILLDATE = :D"), true);
            if (!s.cu.isEmpty()) branch(2, s.cu, "CLIENTID", "NETAMT", QStringLiteral("BILLDATE = :D"), true);
            if (!s.co.isEmpty()) {
                branch(3, s.co, "CLIENTID", "NETAMT", QStringLiteral("BILLDATE = :D AND EXCHANGE = 'MCX'"), true);
                branch(4, s.co, "CLIENTID", "NETAMT", QStringLiteral("BILLDATE = :D AND EXCHANGE = 'NCDEX'"), true);
            }
            branch(5, s.bal, "CODE", "BAL", QStringLiteral("WDATE = :C"), false);
            const QString hand = QStringLiteral(
                                     "SELECT CODE, CM, FO, CUR, MCX, NCDEX, T, BAL, CASE WHEN BAL > 0 THEN LEAST(0 - T, BAL) ELSE 0 END,"
                                     " CASE WHEN BAL <= 0 THEN 0 - T WHEN BAL < 0 - T THEN ABS(BAL + T) ELSE 0 END FROM"
                                     " (SELECT CODE, CM, FO, CUR, MCX, NCDEX, CM + FO + CUR + MCX + NCDEX AS T, BAL FROM"
                                     " (SELECT U.CODE, SUM(U.CM) AS CM, SUM(U.FO) AS FO, SUM(U.CUR) AS CUR, SUM(U.MCX) AS MCX,"
                                     " SUM(U.NCDEX) AS NCDEX, SUM(U.BAL) AS BAL FROM (%1) U WHERE U.CODE IS NOT NULL GROUP BY U.CODE) G) X"
                                     " WHERE T <> 0 ORDER BY CODE")
                                     .arg(parts.join(QStringLiteral(" UNION ALL ")));

            updown::UpDownOptions o;
            o.dateText = date.toString(QStringLiteral("dd-MM-yyyy"));
            o.clrDateText = clrDate.toString(QStringLiteral("dd-MM-yyyy"));
            std::optional<updown::UpDownSheet> sheet;
            const auto show = [&] {
                sheet = updown::showUpDown(session, o);
                if (!sheet) throw DbError(QStringLiteral("Show gave no sheet"));
            };
            // Row count and the sums of every amount column, in paise.
            const auto sheetTotals = [&] {
                std::vector<qint64> t(10, 0);
                t[0] = sheet->listed;
                for (int r = 0; r < sheet->listed; ++r)
                    for (int c = 1; c < 10; ++c) t[c] += std::llround(sheet->rows[r][c].toDouble() * 100.0);
                return t;
            };
            const auto handTotals = [&] {
                std::vector<qint64> t(10, 0);
                for (Result r = con.query(hand, days); r.next();) {
                    ++t[0];
                    for (int c = 1; c < 10; ++c) t[c] += std::llround(r.row().num(c) * 100.0);
                }
                return t;
            };
            const auto text = [](const std::vector<qint64>& t) {
                QStringList l;
                for (qint64 v : t) l << QString::number(v);
                return l.join(QLatin1Char('/'));
            };

            // Ours and the statement give the same rows before either is timed.
            show();
            const QString got = text(sheetTotals()), want = text(handTotals());
            if (got != want) throw DbError(QStringLiteral("Show gave %1, the statement %2").arg(got, want));

            std::vector<double> ours, mine;
            for (int r = 0; r < opts.runs(p); ++r) {
                mine.push_back(seconds([&] { readRows(con.query(hand, days)); }));
                ours.push_back(seconds(show));
            }
            const double ratio = median(ours) / std::max(median(mine), 1e-6);
            out(QStringLiteral("Up_Down Show %1 s (%2 clients, pay-in %3 / %4), hand-written UNION ALL statement %5 s, ratio"
                               " %6 (target 1.5)")
                    .arg(median(ours), 0, 'f', 3)
                    .arg(sheet->listed)
                    .arg(sheet->rows.back()[8], sheet->rows.back()[9])
                    .arg(median(mine), 0, 'f', 3)
                    .arg(ratio, 0, 'f', 2));
            if (opts.limit(p) > 0 && ratio > opts.limit(p)) {
                out(QStringLiteral("The Show took more than %1 times the statement.").arg(opts.limit(p)));
                return 1;
            }
            return 0;
        });
}
