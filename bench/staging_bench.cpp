// bench_staging: times the daily collateral staging collectors for one report date (the demo
// firm's last margin date, its margin detail Calc made first) and prints each as a ratio to its
// yardstick, measured in the same run: one hand-written statement that sums the money ledger per
// client up to that date and writes as many rows as the run left in its staging tables for its
// dates (those sums times the dates) into a table of the staging layout and index, the dates'
// rows deleted first, committed.
//
//   bench_staging (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                 [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//                 [--days 30] [--history N] [--repeat 3] [--max-ratio R]
//
// Rows: the capital-market collector (with the statements it ran, which do not grow with the
// clients); the clearing-member collector for one day and for --days days ending on the date;
// and the capital-market collector again once the staging tables hold --history dates (default:
// 250, or fewer where the date's staged rows times the dates would pass 40 million rows, 3-5 GB
// of disk: 12 dates at 200,000 clients). With
// --max-ratio the exit status is 1 when the capital-market run exceeds that ratio, the
// clearing-member period exceeds 5/3 of it, or the run over history exceeds 1.5 times the
// run without.
#include <QRegularExpression>

#include "DemoSource.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/chain/ChainSteps.h"
#include "daily_collateral/collectors/CollateralCollectors.h"
#include "daily_collateral/collectors/StagingTables.h"
#include "demo/daily_collateral/DemoMarginDetail.h"
#include "platform/db/CountingDb.h"
#include "platform/db/Ddl.h"
#include "platform/db/Dialect.h"
#include "supervision/BalanceOptions.h"
#include "supervision/balances/Drcrcode.h"
#include "supervision/balances/DrcrcodeMargin.h"
#include "supervision/balances/DrcrcodeReal.h"
#include "supervision/TableCreate.h"

using namespace tamvex;
using namespace tamvex::bench;
using namespace tamvex::daily;

namespace {

// One collector run as Calc makes it: the full layouts first, then the run in one transaction.
void runCollector(Session& session, Builder builder, const QDate& from, const QDate& to)
{
    ChainSteps steps(std::make_unique<CollateralCollectors>(), std::make_unique<ReportAssembly>(), std::make_unique<SegmentAllocation>());
    CalcInputs in;
    in.screen = ReportScreen::Daily65;
    in.reportDate = from;
    in.toDate = to;
    in.balanceTable = BalanceTable::Drcrcode;
    CalcRun run(session, in, steps);
    run.builder = builder;
    run.valuePct = builder == Builder::Zarvo ? ValuePct::ClearingMember : ValuePct::Ordinary;
    steps.collectors().prepare(run);
    Transaction tx(session.db());
    if (builder == Builder::Zarvo)
        for (QDate day = from; day <= to; day = day.addDays(1)) steps.collectors().clearingMember(run, day);
    else
        steps.collectors().capitalMarket(run);
    tx.commit();
}

// Copies the date's staging rows to `dates` earlier dates, as a long history of runs leaves them.
void addHistory(Db& db, const QDate& day, int dates)
{
    for (const OwnTable* t : stagingTables()) ensureTable(db, QStringLiteral("SYSADM"), *t);
    Transaction tx(db);
    for (const OwnTable* t : stagingTables()) {
        const QString table = QStringLiteral("SYSADM.") + QString::fromLatin1(t->name);
        QStringList columns;
        static const QRegularExpression nextColumn(QStringLiteral(",\\s*(?=[A-Z][A-Z0-9_]* )"));
        for (const QString& part : QString::fromLatin1(t->layout).split(nextColumn))
            columns << part.trimmed().section(QLatin1Char(' '), 0, 0);
        columns.removeAll(QStringLiteral("WDATE"));
        db.exec(QStringLiteral("DELETE FROM %1 WHERE WDATE < :D").arg(table), {{QStringLiteral("D"), day}});
        for (int i = 1; i < dates; ++i)
            db.exec(QStringLiteral("INSERT INTO %1 (WDATE, %2) SELECT :H, %2 FROM %1 WHERE WDATE = :D")
                        .arg(table, columns.join(QStringLiteral(", "))),
                    {{QStringLiteral("H"), day.addDays(-i)}, {QStringLiteral("D"), day}});
    }
    tx.commit();
    if (db.engine() == Engine::Postgres)
        for (const OwnTable* t : stagingTables()) db.exec(QStringLiteral("ANALYZE SYSADM.") + QString::fromLatin1(t->name));
}

// The staging tables each measured collector writes (the 65-field screen).
const std::vector<const OwnTable*> kCapitalMarketTables = {
    &kEnZrv,     &kEnMrgZrv, &kEnFdrZrv, &kEnBgZrv,   &kEnStkZrv,    &kEnStkMtf,  &kEnCommZrv, &kEnMtmZrv, &kEnMtfZrv, &kEnTZrv,
    &kEnPZrv,    &kEnPRZrv,  &kEnPRMtf,  &kEnRZrv,    &kEnEarlyZrv,  &kEnAlloZrv, &kEnTZrvDt,  &kEnCommZrvDt, &kEnAlloPro};
const std::vector<const OwnTable*> kClearingMemberTables = {&kEnCpZrv, &kEnZrv,   &kEnMrgZrv, &kEnFdrZrv, &kEnBgZrv,  &kEnStkZrv,  &kEnCommZrv,
                                                            &kEnMtmZrv, &kEnTZrv, &kEnPZrv,   &kEnRZrv,   &kEnPrZrv,  &kEnPLanto, &kEnRLanto};

// The rows of `tables` dated from `from` to `to`.
qint64 stagedRows(Db& db, const std::vector<const OwnTable*>& tables, const QDate& from, const QDate& to)
{
    QStringList counts;
    for (const OwnTable* t : tables)
        counts << QStringLiteral("(SELECT COUNT(*) FROM SYSADM.%1 WHERE WDATE >= :F AND WDATE <= :T)").arg(QString::fromLatin1(t->name));
    return db.scalar(QStringLiteral("SELECT ") + counts.join(QStringLiteral(" + ")), {{QStringLiteral("F"), from}, {QStringLiteral("T"), to}})
        .toLongLong();
}

// The yardstick's table: EN_ZRV's layout and index.
const char* const kHandTable = "BENCH_STAGED";

}  // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption daysOption(QStringLiteral("days"), QStringLiteral("Days of the clearing-member period."), QStringLiteral("N"),
                                        QStringLiteral("30"));
    const QCommandLineOption slowOption(QStringLiteral("slow"), QStringLiteral("Print the statements that take longer (seconds)."),
                                        QStringLiteral("S"));
    const QCommandLineOption historyOption(QStringLiteral("history"), QStringLiteral("Dates of staging history for the last row."),
                                           QStringLiteral("N"));
    const QString what = QStringLiteral("Times the daily collateral staging collectors against one summing and writing statement.");
    return runDemoBench(argc, argv, what, {daysOption, historyOption, slowOption}, [&](const QCommandLineParser& p, const DemoBenchOptions& o,
                                                                          const ConnectInfo& ci) {
        auto db = openDemo(ci, p, o.demo);
        DemoSession bench(ci);
        Session& session = bench.session;
        auto counting = std::make_unique<CountingDb>(std::move(session.con1));
        CountingDb& con = *counting;
        session.con1 = std::move(counting);
        if (const double slow = p.value(slowOption).toDouble(); slow > 0)
            con.watchExec = [slow](const QString& sql, const Binds&, const std::function<qint64()>& run) {
                qint64 n = 0;
                const double s = seconds([&] { n = run(); });
                if (s > slow) out(QStringLiteral("  %1 s: %2").arg(s, 0, 'f', 3).arg(sql.left(400)));
                return n;
            };
        session.gCurrDbUser = QStringLiteral("CURR");
        session.gComDbUser = QStringLiteral("COMM");
        session.gNseDbUser = QStringLiteral("SYSADM");
        TABLECREATE(session);

        const QDate day = p.isSet(o.demo.date) ? demoAsOn(*db, p, o.demo)
                                               : db->first(QStringLiteral("SELECT MAX(WDATE) FROM SYSADM.CASH_ALLOCATE"))->date(0);
        BalanceOptions balances;
        balances.asOnDate = day;
        balances.proClient = QStringLiteral("C000001,C000002");
        balances.ignDisCode = QStringLiteral("Y");
        DRCRCODE(session, balances);
        DRCRCODE_REAL(session, balances);
        DRCRCODE_MARGIN(session, balances);
        runDemoMarginDetail(ci, QStringLiteral("SYSADM"), false, day.addDays(1), {day});  // the allocation the collectors read
        out(QStringLiteral("%1: %2 accounts, %3 ledger rows, %4 securities ledger rows, report date %5")
                .arg(tamvex::engineName(ci.engine))
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong())
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYTRN")).toLongLong())
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.DEMATLGR")).toLongLong())
                .arg(day.toString(Qt::ISODate)));

        // The yardstick: the ledger summed per client up to the date, read in stored order, times
        // the run's dates (BENCH_KEYS: each date as often as the run's rows need) as far as the
        // run's rows go, written in one transaction after the dates' rows are deleted.
        const QString sum = QStringLiteral("SELECT PARTY_CD, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) AS BAL FROM SYSADM.PARTYTRN%1"
                                           " WHERE WDATE <= :D GROUP BY PARTY_CD")
                                .arg(dialect::fullScan(ci.engine));
        const QString hand = QStringLiteral("SYSADM.") + QLatin1String(kHandTable);
        ddl::dropTable(con, QStringLiteral("SYSADM"), QLatin1String(kHandTable));
        ddl::createTable(con, QStringLiteral("SYSADM"), QLatin1String(kHandTable), QLatin1String(kEnZrv.layout));
        ddl::createIndex(con, QStringLiteral("SYSADM"), QLatin1String(kHandTable) + QStringLiteral("_IX1"), QLatin1String(kHandTable),
                         {QStringLiteral("WDATE"), QStringLiteral("CODE")});
        const qint64 sums = readRows(con.query(sum, {{QStringLiteral("D"), day}}));  // warms the cache
        // Each date of the period `dates` long ending on the day, as many times as `rows` rows take.
        const auto makeKeys = [&](int dates, qint64 rows) {
            const qint64 copies = std::max<qint64>(1, (rows + sums * dates - 1) / std::max<qint64>(1, sums * dates));
            ddl::dropTempTable(con, QStringLiteral("BENCH_KEYS"));
            ddl::createTempTable(con, QStringLiteral("BENCH_KEYS"), QStringLiteral("WDATE DATE, EXCH VARCHAR2(10)"));
            auto b = con.bulkInsert(QStringLiteral("BENCH_KEYS"), {QStringLiteral("WDATE"), QStringLiteral("EXCH")});
            for (int d = 0; d < dates; ++d)
                for (qint64 c = 0; c < copies; ++c) b->add({day.addDays(-d), QStringLiteral("S%1").arg(c)});
            b->finish();
        };
        const auto yardstick = [&](int dates, qint64 rows) {
            const Binds binds{{QStringLiteral("D"), day}, {QStringLiteral("F"), day.addDays(1 - dates)}, {QStringLiteral("N"), rows}};
            Transaction tx(con);
            con.exec(QStringLiteral("DELETE FROM %1 WHERE WDATE >= :F AND WDATE <= :D").arg(hand), binds);
            // The sums planned for all their rows, as the statement alone reads them, not for the first few.
            con.exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCH, CODE, VALUE) WITH L AS MATERIALIZED (%2)"
                                    " SELECT K.WDATE, K.EXCH, L.PARTY_CD, ROUND(L.BAL, 2) FROM L CROSS JOIN BENCH_KEYS K LIMIT :N")
                         .arg(hand, sum),
                     binds);
            tx.commit();
        };
        out(QStringLiteral("yardstick: the ledger summed per client up to the date (%1 sums, read in stored order) times the run's"
                           " dates, as many rows as the run left in its staging tables for them, by one INSERT ... SELECT into a"
                           " table of EN_ZRV's layout and index after a DELETE of those dates, committed")
                .arg(sums));
        runCollector(session, Builder::Fin, day, day);  // make the staging tables
        runCollector(session, Builder::Zarvo, day, day);
        {
            // A kept data source holds the history an earlier run added: the period's dates start
            // without it, as on a new data source (not timed).
            for (const OwnTable* t : stagingTables()) ensureTable(con, QStringLiteral("SYSADM"), *t);
            const Binds period{{QStringLiteral("F"), day.addDays(1 - std::max(1, p.value(daysOption).toInt()))}, {QStringLiteral("D"), day}};
            Transaction tx(con);
            for (const OwnTable* t : stagingTables())
                con.exec(QStringLiteral("DELETE FROM SYSADM.%1 WHERE WDATE >= :F AND WDATE < :D").arg(QString::fromLatin1(t->name)), period);
            tx.commit();
        }

        const int runs = o.runs(p);
        const int days = std::max(1, p.value(daysOption).toInt());
        // A year of dates, unless its rows would not fit the disk of a small machine.
        const auto historyDates = [&] {
            if (p.isSet(historyOption)) return std::max(1, p.value(historyOption).toInt());
            const qint64 perDate = std::max<qint64>(1, stagedRows(con, stagingTables(), day, day));
            return int(std::clamp<qint64>(40'000'000 / perDate, 2, 250));
        };
        struct Measure {
            QString name;
            std::function<void()> work;
            double limit;  // of the ratio; 0: none
            int dates = 1;  // the run's dates, ending on the day
            const std::vector<const OwnTable*>* tables = &kCapitalMarketTables;
        };
        const double limit = o.limit(p);
        double cmSeconds = 0;
        qint64 cmStatements = 0;
        const std::vector<Measure> measures = {
            {QStringLiteral("capital market"), [&] { runCollector(session, Builder::Fin, day, day); }, limit},
            {QStringLiteral("clearing member, 1 day"), [&] { runCollector(session, Builder::Zarvo, day, day); }, 0, 1,
             &kClearingMemberTables},
            {QStringLiteral("clearing member, %1 days").arg(days),
             [&] { runCollector(session, Builder::Zarvo, day.addDays(1 - days), day); }, limit * 5 / 3, days, &kClearingMemberTables},
        };
        bool over = false;
        out(QStringLiteral("%1 %2 %3 %4 %5 %6").arg(QStringLiteral("collector"), -30).arg(QStringLiteral("seconds"), 9)
                .arg(QStringLiteral("yardstick"), 10).arg(QStringLiteral("ratio"), 7).arg(QStringLiteral("statements"), 11)
                .arg(QStringLiteral("rows"), 10));
        const auto measure = [&](const Measure& m) {
            std::vector<double> own, base;
            qint64 statements = 0, rows = 0;
            for (int i = 0; i < runs; ++i) {
                const qint64 before = con.statements;
                own.push_back(seconds(m.work));
                statements = con.statements - before;
                rows = stagedRows(con, *m.tables, day.addDays(1 - m.dates), day);
                makeKeys(m.dates, rows);
                base.push_back(seconds([&] { yardstick(m.dates, rows); }));
            }
            const double ratio = median(own) / std::max(median(base), 1e-6);
            if (m.limit > 0 && ratio > m.limit) over = true;
            out(QStringLiteral("%1 %2 %3 %4 %5 %6").arg(m.name, -30).arg(median(own), 9, 'f', 3).arg(median(base), 10, 'f', 3)
                    .arg(ratio, 7, 'f', 2).arg(statements, 11).arg(rows, 10));
            return std::pair{median(own), statements};
        };
        for (const Measure& m : measures) {
            const auto [secs, statements] = measure(m);
            if (cmSeconds == 0) {
                cmSeconds = secs;
                cmStatements = statements;
            }
        }

        // The same run once the staging tables hold a long history of dates.
        runCollector(session, Builder::Fin, day, day);
        const int history = historyDates();
        addHistory(con, day, history);
        const auto [withHistory, statements] =
            measure({QStringLiteral("capital market, %1 dates held").arg(history), [&] { runCollector(session, Builder::Fin, day, day); }, 0});
        const double growth = withHistory / std::max(cmSeconds, 1e-6);
        out(QStringLiteral("history: %1 times the run without it; statements %2 and %3").arg(growth, 0, 'f', 2).arg(cmStatements).arg(statements));
        if (limit > 0 && growth > 1.5) over = true;
        ddl::dropTable(con, QStringLiteral("SYSADM"), QLatin1String(kHandTable));
        if (over) {
            out(QStringLiteral("A collector exceeded its limit."));
            return 1;
        }
        return 0;
    });
}
