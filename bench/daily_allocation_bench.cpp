// bench_daily_allocation: times the daily collateral segment allocation of one date (the
// requirements per client and segment, and the allocation into EN_ALLO_ALL) and the day's
// and the peak's netting, each as a ratio to one hand-written statement that sums the money
// ledger per client up to the date; then the whole Calc of the date with the installed
// steps, next to the client balance builder it needs (DRCRCODE).
//
//   bench_daily_allocation (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                          [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//                          [--rows-per-client 5] [--margin-share 30] [--history 3]
//                          [--repeat 3] [--check] [--no-calc]
//
// Every client gets its report rows (one per segment) in each report table, a share of
// them margins; the runs are timed on the date alone and again after --history earlier
// dates of the same rows were added to every table they read and write. With --check the
// exit status is 1 when the allocation takes more than 0.5 times the statement, the
// netting more than 0.2 times, or the allocation more than 500 MB. A Calc that finds a table
// of another step missing says what, and the run goes on.
#include "DemoSource.h"
#include "core/schema/ClearingImportTables.h"
#include "core/schema/MarginFileTables.h"
#include "core/schema/OwnTable.h"
#include "daily_collateral/allocation/AllocationRun.h"
#include "daily_collateral/allocation/AllocationTables.h"
#include "daily_collateral/allocation/Netting.h"
#include "daily_collateral/allocation/Requirements.h"
#include "daily_collateral/chain/Calc.h"
#include "daily_collateral/chain/ChainSteps.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Ddl.h"
#include "platform/db/Dialect.h"
#include "supervision/BalanceOptions.h"
#include "supervision/Drcrcode.h"
#include "supervision/TableCreate.h"

using namespace tamvex;
using namespace tamvex::bench;
using namespace tamvex::daily;

namespace {

const char* const kBenchSegments[] = {"CM", "FO", "CD", "MCX", "NCOM", "BCOM", "NCDEX", "ICEX", "SLB"};

const OwnTable* const kBenchReportTables[] = {&kEnDailyRep, &kEnDailyReport, &kEnDailyReport1};

// The date's inputs: margins of a share of the clients, registrations, and report rows of
// every stage (the assembly's tables filled as it would leave them).
void fillDate(Session& s, const QStringList& clients, const QDate& day, int perClient, int marginShare)
{
    Db& db = s.db();
    BenchNumbers n;
    Transaction tx(db);
    const Binds d{{QStringLiteral("D"), day}};
    db.exec(QStringLiteral("DELETE FROM SYSADM.FOMARGIN WHERE WDATE = :D"), d);
    db.exec(QStringLiteral("DELETE FROM SYSADM.UCC_CODE WHERE TDATE = :D"), d);
    for (const OwnTable* t : kBenchReportTables) db.exec(QStringLiteral("DELETE FROM SYSADM.%1 WHERE WDATE = :D").arg(t->name), d);
    auto margins = db.bulkInsert(QStringLiteral("SYSADM.FOMARGIN"), {"WDATE", "CLIENTCD", "EXCHANGE", "TOTALMGN", "PEAKMGN"});
    auto ucc = db.bulkInsert(QStringLiteral("SYSADM.UCC_CODE"), {"TDATE", "CODE", "SEG", "ACTIVE"});
    QStringList cols{"WDATE", "PAR_CODE", "UCC_CODE", "EXCH", "ACTYPE", "CMPAN", "TMPAN", "CLPAN", "PAR_NAME"};
    for (int f : {10, 11, 12, 15, 16, 17, 19, 20, 21, 25, 26, 27, 52}) cols << reportField(f);
    std::vector<std::unique_ptr<BulkInsert>> reports;
    for (const OwnTable* t : kBenchReportTables) reports.push_back(db.bulkInsert(QStringLiteral("SYSADM.") + t->name, cols));
    for (const QString& c : clients) {
        if (n.chance(marginShare)) {
            margins->add({day, c, "NFO", n.rupees(200000), n.rupees(300000)});
            if (n.chance(50)) margins->add({day, c, "NSE", n.rupees(50000), n.rupees(60000)});
        }
        ucc->add({day, c, "CM", "Y"});
        ucc->add({day, c, "FO", n.chance(60) ? "Y" : "N"});
        ucc->add({day, c, "CD", "N"});
        for (int k = 0; k < perClient; ++k) {
            const double a11 = n.rupees(100000) - 30000;
            const QVariantList row{day, c, c, kBenchSegments[k % 9], "C", "AAACM1234K", "AAACM1234K", "ABCDE1234F", "CLIENT " + c,
                                   a11 + n.rupees(2000) - 1000, a11, a11 + n.rupees(5000), n.chance(10) ? n.rupees(50000) : 0.0,
                                   0.0, 0.0, n.chance(10) ? n.rupees(20000) : 0.0, n.chance(5) ? n.rupees(10000) : 0.0,
                                   n.rupees(1000), n.chance(10) ? n.rupees(30000) : 0.0, n.chance(5) ? n.rupees(10000) : 0.0,
                                   0.0, n.chance(2) ? "MTF" : "NON MTF"};
            for (auto& r : reports) r->add(row);
        }
    }
    margins->finish();
    ucc->finish();
    for (auto& r : reports) r->finish();
    tx.commit();
}

// Copies the date's rows of the tables the run reads and writes to `days` earlier dates.
void addHistory(Session& s, const QDate& day, int days)
{
    Db& db = s.db();
    Transaction tx(db);
    std::vector<std::pair<const OwnTable*, const char*>> tables{{&kEnDailyRep, "WDATE"}, {&kEnDailyReport, "WDATE"},
                                                                 {&kEnDailyReport1, "WDATE"}, {&kEnDailyReportFinal, "WDATE"},
                                                                 {&kUccCode, "TDATE"}};
    for (const OwnTable* t : allocationTables()) tables.emplace_back(t, "WDATE");
    for (const auto& [t, dateColumn] : tables) {
        QStringList cols, select;
        for (const OwnColumn& c : layoutColumns(t->layout)) {
            cols << c.name;
            select << (c.name == QLatin1String(dateColumn) ? QStringLiteral(":H") : c.name);
        }
        for (int h = 1; h <= days; ++h)
            db.exec(QStringLiteral("INSERT INTO SYSADM.%1 (%2) SELECT %3 FROM SYSADM.%1 WHERE %4 = :D")
                        .arg(QString::fromLatin1(t->name), cols.join(QStringLiteral(", ")), select.join(QStringLiteral(", ")),
                             QString::fromLatin1(dateColumn)),
                    {{QStringLiteral("D"), day}, {QStringLiteral("H"), day.addDays(-7 * h)}});
    }
    tx.commit();
}

struct RunTimes {
    double requirements = 0, allocation = 0, netDay = 0, netPeak = 0, peakMb = 0;
    double allocationCpu = 0, nettingCpu = 0;  // of this process
    allo::AllocationCounts rows;
};

RunTimes runDate(Session& s, const QDate& day)
{
    RunTimes t;
    RequirementOptions o;
    o.date = day;
    o.balanceTable = BalanceTable::Drcrcode;
    o.nseRate = o.bseRate = day.toString(QStringLiteral("dd-MM-yyyy"));
    resetPeak();
    Transaction tx(s.db());
    const double cpu0 = processCpuSeconds();
    t.requirements = seconds([&] { rebuildRequirements(s, o); });
    t.allocation = seconds([&] { t.rows = allo::allocateSegments(s, {day, {}, true}); });
    const double cpu1 = processCpuSeconds();
    t.peakMb = peakMb();
    t.netDay = seconds([&] { netShortfalls(s, day, NettingRun::Day); });
    t.netPeak = seconds([&] { netShortfalls(s, day, NettingRun::Peak); });
    t.allocationCpu = cpu1 - cpu0;
    t.nettingCpu = processCpuSeconds() - cpu1;
    tx.commit();
    return t;
}

// The median of `runs` runs, each a RunTimes.
RunTimes medianRun(Session& s, const QDate& day, int runs)
{
    std::vector<RunTimes> all;
    for (int i = 0; i < runs; ++i) all.push_back(runDate(s, day));
    std::sort(all.begin(), all.end(), [](const RunTimes& a, const RunTimes& b) {
        return a.requirements + a.allocation + a.netDay + a.netPeak < b.requirements + b.allocation + b.netDay + b.netPeak;
    });
    return all[all.size() / 2];
}

// Calc of the 65-field screen for the date with the program's steps: its seconds, or what
// it found missing (the data source lacks a table another step of the chain reads).
QString calcTime(Session& s, ScriptedUi& ui, const QDate& day)
{
    CalcInputs in;
    in.screen = ReportScreen::Daily65;
    in.reportDate = in.toDate = day;
    in.balanceTable = BalanceTable::Drcrcode;
    in.nseRate = in.bseRate = day.toString(QStringLiteral("dd-MM-yyyy"));
    ChainSteps steps = installedChainSteps();
    ui.clearShown();
    bool ran = false;
    const double secs = seconds([&] { ran = runCalc(s, in, steps); });
    if (!ran) return QStringLiteral("not run (%1)").arg(ui.messageTexts().join(QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return QStringLiteral("%1 s").arg(secs, 0, 'f', 3);
}

}  // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption perClient(QStringLiteral("rows-per-client"), QStringLiteral("Report rows per client."),
                                       QStringLiteral("K"), QStringLiteral("5"));
    const QCommandLineOption marginShare(QStringLiteral("margin-share"), QStringLiteral("Percent of clients with margin."),
                                         QStringLiteral("P"), QStringLiteral("30"));
    const QCommandLineOption history(QStringLiteral("history"), QStringLiteral("Earlier dates added before the second run."),
                                     QStringLiteral("H"), QStringLiteral("3"));
    const QCommandLineOption check(QStringLiteral("check"), QStringLiteral("Fail when a target is missed."));
    const QCommandLineOption noCalc(QStringLiteral("no-calc"), QStringLiteral("Leave out the whole Calc of the date."));
    const QString what = QStringLiteral("Times the daily collateral segment allocation and netting against one summing statement.");
    return runDemoBench(argc, argv, what, {perClient, marginShare, history, check, noCalc},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
        auto demo = openDemo(ci, p, opts.demo);
        DemoSession bench(ci);
        Session& session = bench.session;
        Db& db = session.db();
        TABLECREATE(session);
        ensureAllocationTables(session);
        for (const OwnTable* t : {&kEnDailyRep, &kEnDailyReport, &kEnDailyReport1, &kEnDailyReportFinal, &kUccCode, &kSlbMg02})
            ensureTable(session, *t);
        ensureColumns(session, kDematQzeCode);
        QStringList layout;
        for (const QString& c : repledgeAccountColumns()) layout << c + QStringLiteral(" VARCHAR2(10)");
        ddl::ensureTable(db, QStringLiteral("SYSADM"), QStringLiteral("REPLEDGE_ACCOUNT"), layout.join(QStringLiteral(", ")));
        db.exec(QStringLiteral("DELETE FROM SYSADM.REPLEDGE_ACCOUNT"));
        db.exec(QStringLiteral("INSERT INTO SYSADM.REPLEDGE_ACCOUNT (CM_NSDL, FO_NSDL) VALUES ('RPCM', 'RPFO')"));

        const QDate day = demoAsOn(db, p, opts.demo);
        QStringList codes;
        for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE FROM SYSADM.PARTYMST WHERE GROUPCODE LIKE 'Sund%'")))
            codes << r.text(0);
        const int per = p.value(perClient).toInt();
        const double filled = seconds([&] { fillDate(session, codes, day, per, p.value(marginShare).toInt()); });
        out(QStringLiteral("%1: %2 clients, %3 ledger rows, %4 report rows a stage on %5, filled in %6 s")
                .arg(tamvex::engineName(ci.engine))
                .arg(codes.size())
                .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYTRN")).toLongLong())
                .arg(qint64(codes.size()) * per)
                .arg(day.toString(Qt::ISODate))
                .arg(filled, 0, 'f', 1));

        BalanceOptions balances;
        balances.asOnDate = day;
        const double builder = seconds([&] { DRCRCODE(session, balances); });
        const QString sum = QStringLiteral("SELECT PARTY_CD, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) FROM SYSADM.PARTYTRN%1"
                                           " WHERE WDATE <= :D GROUP BY PARTY_CD")
                                .arg(dialect::fullScan(db.engine()));
        const auto statement = [&] {
            Result r = db.query(sum, {{QStringLiteral("D"), day}});
            while (r.next()) {
            }
        };
        statement();  // warm the cache
        const int runs = opts.runs(p);
        std::vector<double> base;
        for (int i = 0; i < runs; ++i) base.push_back(seconds(statement));
        const double yardstick = std::max(median(base), 1e-6);
        out(QStringLiteral("  statement summing the money ledger per client up to the date %1 s; DRCRCODE builder %2 s")
                .arg(yardstick, 0, 'f', 3)
                .arg(builder, 0, 'f', 3));

        bool over = false;
        const int historyDays = p.value(history).toInt();
        for (const bool withHistory : {false, true}) {
            if (withHistory) {
                if (historyDays <= 0) break;
                addHistory(session, day, historyDays);
            }
            runDate(session, day);  // warm
            const RunTimes t = medianRun(session, day, runs);
            const double alloc = t.requirements + t.allocation, net = t.netDay + t.netPeak;
            out(QStringLiteral("%1 earlier dates: %2 main, %3 no-requirement, %4 peak, %5 summary rows")
                    .arg(withHistory ? historyDays : 0)
                    .arg(t.rows.bal + t.rows.epi + t.rows.cusa + t.rows.rplg)
                    .arg(t.rows.bal1 + t.rows.epi1 + t.rows.cusa1 + t.rows.rplg1)
                    .arg(t.rows.peak)
                    .arg(t.rows.summary));
            out(QStringLiteral("  requirements %1 s + allocation %2 s = %3 s, ratio %4 (target 0.5); client CPU %5 s;"
                               " peak %6 MB (target 500)")
                    .arg(t.requirements, 0, 'f', 3)
                    .arg(t.allocation, 0, 'f', 3)
                    .arg(alloc, 0, 'f', 3)
                    .arg(alloc / yardstick, 0, 'f', 2)
                    .arg(t.allocationCpu, 0, 'f', 3)
                    .arg(t.peakMb, 0, 'f', 0));
            out(QStringLiteral("  netting day %1 s + peak %2 s = %3 s, ratio %4 (target 0.2); client CPU %5 s")
                    .arg(t.netDay, 0, 'f', 3)
                    .arg(t.netPeak, 0, 'f', 3)
                    .arg(net, 0, 'f', 3)
                    .arg(net / yardstick, 0, 'f', 2)
                    .arg(t.nettingCpu, 0, 'f', 3));
            if (!p.isSet(noCalc))
                out(QStringLiteral("  Calc of the date %1, beside the DRCRCODE builder %2 s")
                        .arg(calcTime(session, bench.ui, day))
                        .arg(builder, 0, 'f', 3));
            if (alloc > 0.5 * yardstick || net > 0.2 * yardstick || t.peakMb > 500) over = true;
        }
        if (p.isSet(check) && over) {
            out(QStringLiteral("A target was missed."));
            return 1;
        }
        return 0;
    });
}
