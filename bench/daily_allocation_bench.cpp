// bench_daily_allocation: times the daily collateral segment allocation of one date (the
// requirements per client and segment, and the allocation into EN_ALLO_ALL) and the day's
// and the peak's netting, each as a ratio to a hand-written yardstick that reads the same
// rows and writes the same tables with INSERT ... SELECT, committed; then the whole Calc of
// the date with the installed steps, next to the client balance builder it needs (DRCRCODE).
//
//   bench_daily_allocation (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                          [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//                          [--rows-per-client 5] [--margin-share 30] [--history 3]
//                          [--repeat 3] [--check] [--no-calc]
//
// Every client gets its report rows (one per segment) in each report table, a share of
// them margins; the runs are timed on the date alone and again after --history earlier
// dates of the same rows were added to every table they read and write. With --check the
// exit status is 1 when the requirements and allocation, or the netting, take more than 3
// times their yardstick, or the allocation more than 500 MB. A Calc that finds a table
// of another step missing says what, and the run goes on.
#include "DemoSource.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/import_tables/MarginFileTables.h"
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
#include "supervision/balances/Drcrcode.h"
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

// Copies the date's rows of the tables the run reads and writes to `days` earlier dates,
// in place of what those dates held.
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
        for (int h = 1; h <= days; ++h) {
            const Binds earlier{{QStringLiteral("H"), day.addDays(-7 * h)}};
            db.exec(QStringLiteral("DELETE FROM SYSADM.%1 WHERE %2 = :H").arg(QString::fromLatin1(t->name), QString::fromLatin1(dateColumn)),
                    earlier);
            db.exec(QStringLiteral("INSERT INTO SYSADM.%1 (%2) SELECT %3 FROM SYSADM.%1 WHERE %4 = :D")
                        .arg(QString::fromLatin1(t->name), cols.join(QStringLiteral(", ")), select.join(QStringLiteral(", ")),
                             QString::fromLatin1(dateColumn)),
                    {{QStringLiteral("D"), day}, {QStringLiteral("H"), day.addDays(-7 * h)}});
        }
    }
    tx.commit();
}

// The hand-written yardsticks: the reads the runs make, once, and their writes as
// INSERT ... SELECT into the same indexed tables, each step in a transaction of its own as
// the runs' (inside the one main opens around them, as runDate does).
struct Yardstick {
    double seconds = 0;
    qint64 rows = 0;
};

qint64 insertRows(Db& db, const QString& table, const QString& columns, const QString& select, const Binds& d)
{
    db.exec(QStringLiteral("DELETE FROM SYSADM.%1 WHERE WDATE = :D").arg(table), d);
    return db.exec(QStringLiteral("INSERT INTO SYSADM.%1 (%2) %3").arg(table, columns, select), d);
}

QString segColumns(const QString& suffix)
{
    QStringList c;
    for (const char* seg : {"FO", "CM", "CD", "MCX", "NCDEX", "ICEX", "NCOM", "BCOM", "SLB"}) c << QLatin1String(seg) + suffix;
    return c.join(QStringLiteral(", "));
}

// The requirements and the allocation: margins, SLB margins, balances, early pay-in and the
// repledge ledger into ALLO_MRG and ALLO_PEAKMRG; then the requirements with the report
// lines and registrations into the ten allocation tables.
Yardstick requirementYardstick(Session& s, const QDate& day)
{
    Db& db = s.db();
    const Binds d{{QStringLiteral("D"), day}};
    const bool epiIndex = IndexExists(s, QStringLiteral("PARTYTRN_EPI"), s.USER);
    Yardstick y;
    y.seconds = seconds([&] {
        Transaction tx(db);
        for (const char* t : {"YS_LEGS", "YS_LINES", "YS_SUMS"}) ddl::dropTempTable(db, QLatin1String(t));
        ddl::createTempTableAs(
            db, QStringLiteral("YS_LEGS"),
            QStringLiteral(
                "SELECT CODE, SUM(FO) AS FO, SUM(CM) AS CM, SUM(SLB) AS SLB, SUM(PFO) AS PFO, SUM(PCM) AS PCM,"
                " SUM(EARLY) AS EARLY, SUM(DEPO) AS DEPO, SUM(REPL) AS REPL FROM ("
                "SELECT CLIENTCD AS CODE, CASE WHEN EXCHANGE = 'NFO' THEN NVL(TOTALMGN, 0) ELSE 0 END AS FO,"
                " CASE WHEN EXCHANGE IN ('NSE', 'BSE') THEN NVL(TOTALMGN, 0) ELSE 0 END AS CM, 0 AS SLB,"
                " CASE WHEN EXCHANGE = 'NFO' THEN NVL(PEAKMGN, 0) ELSE 0 END AS PFO,"
                " CASE WHEN EXCHANGE IN ('NSE', 'BSE') THEN NVL(PEAKMGN, 0) ELSE 0 END AS PCM, 0 AS EARLY, 0 AS DEPO, 0 AS REPL"
                " FROM SYSADM.FOMARGIN WHERE WDATE = :D AND CLIENTCD IS NOT NULL"
                " UNION ALL SELECT CLIENTCD, 0, 0, NVL(MARGIN_TOTAL, 0), 0, 0, 0, 0, 0 FROM SYSADM.SLB_MG02"
                " WHERE MARGIN_DATE = :D AND CLIENTCD IS NOT NULL"
                " UNION ALL SELECT CODE, 0, 0, 0, 0, 0, 0, NVL(BAL, 0), 0 FROM SYSADM.DRCRCODE WHERE WDATE = :D AND CODE IS NOT NULL"
                " UNION ALL SELECT CASE WHEN PARTY_CD LIKE 'E-%' THEN SUBSTR(PARTY_CD, 3) ELSE PARTY_CD END, 0, 0, 0, 0, 0,"
                " NVL(CREDIT, 0) - NVL(DEBIT, 0), 0, 0 FROM SYSADM.PARTYTRN%1"
                " WHERE WDATE <= :D AND PARTY_CD IS NOT NULL AND CHQNO = 'EPI'"
                " UNION ALL SELECT P.PAR_CODE, 0, 0, 0, 0, 0, 0, 0, NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0) FROM SYSADM.DEMATLGR L"
                " JOIN SYSADM.PARTYMST P ON L.TRADING_CODE = NVL(P.SHORTNM, P.PAR_CODE)"
                " WHERE L.TRXTYPE = 'R' AND L.DDATE <= :D AND P.GROUPCODE LIKE 'Sund%'"
                " AND NVL(L.QZE_CODE, L.CLIENTCD) IN ('RPCM', 'RPFO')) U GROUP BY CODE")
                .arg(epiIndex ? QString() : dialect::fullScan(db.engine())),
            d);
        const QString req = QStringLiteral("WDATE, CLIENTCD, FO, CM, SLB, EARLY, CM_PLG, DEPO, NFO_D, CM_D, SLB_D");
        y.rows += insertRows(db, QStringLiteral("ALLO_MRG"), req,
                             QStringLiteral("SELECT :D, CODE, ROUND(FO, 2), ROUND(CM, 2), ROUND(SLB, 2), ROUND(EARLY, 2),"
                                            " ROUND(REPL, 2), ROUND(DEPO, 2), ROUND(FO, 2), ROUND(CM, 2), ROUND(SLB, 2)"
                                            " FROM YS_LEGS WHERE FO + CM + SLB <> 0"),
                             d);
        y.rows += insertRows(db, QStringLiteral("ALLO_PEAKMRG"), req,
                             QStringLiteral("SELECT :D, CODE, ROUND(PFO, 2), ROUND(PCM, 2), 0, ROUND(EARLY, 2),"
                                            " ROUND(REPL, 2), ROUND(DEPO, 2), ROUND(PFO, 2), ROUND(PCM, 2), 0"
                                            " FROM YS_LEGS WHERE PFO + PCM <> 0"),
                             d);
        tx.commit();
        // The allocation's reads: requirements, report lines, registrations.
        Transaction allocation(db);
        ddl::createTempTableAs(
            db, QStringLiteral("YS_LINES"),
            QStringLiteral("SELECT R.PAR_CODE, R.UCC_CODE, NVL(R.A10, 0) AS A10, NVL(R.A12, 0) AS A12, NVL(R.A19, 0) AS A19,"
                           " NVL(R.A20, 0) AS A20, NVL(R.A25, 0) AS A25, NVL(R.A26, 0) AS A26, NVL(R.A27, 0) AS A27,"
                           " CASE WHEN M.CLIENTCD IS NULL THEN 0 ELSE 1 END AS HASREQ, M.NFO_D, M.CM_D, M.SLB_D,"
                           " CASE WHEN U.CODE IS NULL THEN 0 ELSE 1 END AS LISTED FROM SYSADM.EN_DAILY_REP R"
                           " LEFT JOIN SYSADM.ALLO_MRG M ON M.WDATE = :D AND M.CLIENTCD = R.PAR_CODE"
                           " LEFT JOIN (SELECT DISTINCT CODE FROM SYSADM.UCC_CODE WHERE TDATE = :D AND ACTIVE = 'Y') U"
                           " ON U.CODE = R.UCC_CODE WHERE R.WDATE = :D AND R.PAR_CODE IS NOT NULL AND (R.A52 IS NULL OR R.A52 <> 'MTF')"),
            d);
        ddl::createTempTableAs(db, QStringLiteral("YS_SUMS"),
                               QStringLiteral("SELECT PAR_CODE, MAX(HASREQ) AS HASREQ, MAX(NFO_D) AS FO, MAX(CM_D) AS CM,"
                                              " MAX(SLB_D) AS SLB, SUM(A10) AS A10, SUM(A19) AS A19, SUM(A20) AS A20,"
                                              " SUM(A25) AS A25, SUM(A26) AS A26, SUM(A27) AS A27 FROM YS_LINES GROUP BY PAR_CODE"));
        const QString allocated = QStringLiteral(", ") + segColumns(QStringLiteral("_A"));
        const QString phase = QStringLiteral("WDATE, CLIENTCD, FO, CM, SLB, %1, %1_REM") + allocated;
        const auto mainRows = [&](const char* table, const char* amount, const char* column) {
            return insertRows(db, QLatin1String(table), phase.arg(QLatin1String(amount)),
                              QStringLiteral("SELECT :D, PAR_CODE, FO, CM, SLB, ROUND(%1, 2), 0, ROUND(%1, 2), 0, 0, 0, 0, 0,"
                                             " 0, 0, 0 FROM YS_SUMS WHERE HASREQ = 1 AND %1 <> 0")
                                  .arg(QLatin1String(column)),
                              d);
        };
        const auto lineRows = [&](const char* table, const char* amount, const char* column) {
            return insertRows(db, QLatin1String(table), phase.arg(QLatin1String(amount)) + QStringLiteral(", SHORTNM"),
                              QStringLiteral("SELECT :D, PAR_CODE, 0, 0, 0, ROUND(%1, 2), ROUND(%1, 2), 0, 0, 0, 0, 0, 0, 0,"
                                             " 0, 0, CASE WHEN LISTED = 1 THEN UCC_CODE END FROM YS_LINES"
                                             " WHERE HASREQ = 0 AND %1 <> 0")
                                  .arg(QLatin1String(column)),
                              d);
        };
        y.rows += mainRows("ALLO_BAL", "BAL", "A10") + lineRows("ALLO_BAL_1", "BAL", "A10");
        y.rows += mainRows("ALLO_EPI", "EPI", "A20") + lineRows("ALLO_EPI_1", "EPI", "A20");
        y.rows += mainRows("ALLO_CUSA", "BAL", "A19") + lineRows("ALLO_CUSA_1", "BAL", "A19");
        y.rows += insertRows(db, QStringLiteral("ALLO_PEAK"), QStringLiteral("WDATE, CLIENTCD, CL_BAL, PEAK, PEAK_REM, SHORTNM") + allocated,
                             QStringLiteral("SELECT :D, PAR_CODE, ROUND(A10, 2), ROUND(A12, 2), 0, UCC_CODE, 0, 0, 0, 0, 0, 0, 0,"
                                            " 0, 0 FROM YS_LINES WHERE A12 <> 0"),
                             d);
        QStringList retainedMain, retainedLines;
        for (const char* a : {"A25", "A26", "A27"}) {
            retainedMain << QStringLiteral("SELECT :D, PAR_CODE, FO, CM, SLB, ROUND(%1, 2), 0, '%1', ROUND(%1, 2), 0, 0, 0, 0, 0, 0,"
                                           " 0, 0 FROM YS_SUMS WHERE HASREQ = 1 AND %1 <> 0")
                                .arg(QLatin1String(a));
            retainedLines << QStringLiteral("SELECT :D, PAR_CODE, 0, 0, 0, ROUND(%1, 2), ROUND(%1, 2), '%1', 0, 0, 0, 0, 0, 0, 0,"
                                            " 0, 0, UCC_CODE FROM YS_LINES WHERE HASREQ = 0 AND %1 <> 0")
                                 .arg(QLatin1String(a));
        }
        const QString rplg = QStringLiteral("WDATE, CLIENTCD, FO, CM, SLB, BAL, BAL_REM, TP") + allocated;
        y.rows += insertRows(db, QStringLiteral("ALLO_RPLG"), rplg, retainedMain.join(QStringLiteral(" UNION ALL ")), d);
        y.rows += insertRows(db, QStringLiteral("ALLO_RPLG_1"), rplg + QStringLiteral(", SHORTNM"),
                             retainedLines.join(QStringLiteral(" UNION ALL ")), d);
        QStringList segs;
        for (const char* seg : kBenchSegments) segs << QStringLiteral("SELECT '%1' AS EXCH").arg(QLatin1String(seg));
        y.rows += insertRows(db, QStringLiteral("EN_ALLO_ALL"), QStringLiteral("WDATE, EXCH, CODE, A10, A12, A19, A20, A25, A26, A27"),
                             QStringLiteral("SELECT :D, G.EXCH, S.PAR_CODE, ROUND(S.A10, 2), 0, ROUND(S.A19, 2), ROUND(S.A20, 2),"
                                            " ROUND(S.A25, 2), ROUND(S.A26, 2), ROUND(S.A27, 2) FROM YS_SUMS S CROSS JOIN (%1) G")
                                 .arg(segs.join(QStringLiteral(" UNION ALL "))),
                             d);
        for (const char* t : {"YS_LEGS", "YS_LINES", "YS_SUMS"}) ddl::dropTempTable(db, QLatin1String(t));
        allocation.commit();
    });
    return y;
}

// The netting of the day and of the peak: the requirements of the date with the report rows
// of their clients, the shortfalls into the list table and the open positions of the
// clients short of margin into the netting table.
Yardstick nettingYardstick(Session& s, const QDate& day)
{
    Db& db = s.db();
    const Binds d{{QStringLiteral("D"), day}};
    struct Run {
        const char *list, *netting, *margin, *report, *deposit;
    };
    const Run runs[] = {{kEnShortCode.name, kEnDailyShort.name, kAlloMrg.name, kEnDailyReport.name,
                         "NVL(A10, 0) + NVL(A15, 0) + NVL(A16, 0) + NVL(A17, 0) + NVL(A18, 0) + NVL(A19, 0) + NVL(A21, 0)"},
                        {kEnPeakCode.name, kEnDailyPeak.name, kAlloPeakMrg.name, kEnDailyReport1.name,
                         "NVL(A10, 0) + NVL(A12, 0) - NVL(A11, 0) + NVL(A15, 0) + NVL(A16, 0) + NVL(A17, 0) + NVL(A18, 0)"
                         " + NVL(A19, 0) + NVL(A21, 0)"}};
    QString margin = QStringLiteral("CASE R.EXCH");
    for (const char* seg : kBenchSegments) margin += QStringLiteral(" WHEN '%1' THEN M.%1").arg(QLatin1String(seg));
    margin += QStringLiteral(" END");
    Yardstick y;
    y.seconds = seconds([&] {
        for (const Run& r : runs) {
            Transaction tx(db);
            ddl::dropTempTable(db, QStringLiteral("YS_POS"));
            ddl::createTempTableAs(db, QStringLiteral("YS_POS"),
                                   QStringLiteral("SELECT CLIENTCD, EXCH, ROUND(MRG, 2) AS MRG, ROUND(DEPO, 2) AS DEPO,"
                                                  " ROUND(DEPO - MRG, 2) AS SHORT FROM (SELECT M.CLIENTCD, R.EXCH,"
                                                  " NVL(MAX(%1), 0) AS MRG, SUM(%2) AS DEPO FROM SYSADM.%3 M JOIN SYSADM.%4 R"
                                                  " ON R.WDATE = :D AND R.PAR_CODE = M.CLIENTCD WHERE M.WDATE = :D"
                                                  " GROUP BY M.CLIENTCD, R.EXCH) P")
                                       .arg(margin, QLatin1String(r.deposit), QLatin1String(r.margin), QLatin1String(r.report)),
                                   d);
            y.rows += insertRows(db, QLatin1String(r.list), QStringLiteral("WDATE, CLIENTCD, EXCH, MRG, DEPO, SHORT"),
                                 QStringLiteral("SELECT :D, CLIENTCD, EXCH, MRG, DEPO, SHORT FROM YS_POS WHERE SHORT < 0 AND MRG <> 0"), d);
            y.rows += insertRows(db, QLatin1String(r.netting), QStringLiteral("WDATE, CLIENTCD, EXCH, MRG, DEPO, SHORT, NET_SHORT, NET_DEPO"),
                                 QStringLiteral("SELECT :D, CLIENTCD, EXCH, MRG, DEPO, SHORT, SHORT, 0 FROM YS_POS WHERE SHORT <> 0"
                                                " AND CLIENTCD IN (SELECT CLIENTCD FROM YS_POS WHERE SHORT < 0 AND MRG <> 0)"),
                                 d);
            ddl::dropTempTable(db, QStringLiteral("YS_POS"));
            tx.commit();
        }
    });
    return y;
}

struct RunTimes {
    double requirements = 0, allocation = 0, netDay = 0, netPeak = 0, peakMb = 0;
    double allocationCpu = 0, nettingCpu = 0;  // of this process
    allo::AllocationCounts rows;
    qint64 requirementRows = 0, nettingRows = 0;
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
    t.requirements = seconds([&] {
        const RequirementCounts n = rebuildRequirements(s, o);
        t.requirementRows = n.day + n.peak;
    });
    t.allocation = seconds([&] { t.rows = allo::allocateSegments(s, {day, {}, true}); });
    const double cpu1 = processCpuSeconds();
    t.peakMb = peakMb();
    const auto net = [&](NettingRun run) {
        const NettingCounts n = netShortfalls(s, day, run);
        t.nettingRows += n.shortfalls + n.positions;
    };
    t.netDay = seconds([&] { net(NettingRun::Day); });
    t.netPeak = seconds([&] { net(NettingRun::Peak); });
    t.allocationCpu = cpu1 - cpu0;
    t.nettingCpu = processCpuSeconds() - cpu1;
    tx.commit();
    return t;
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
    const QString what = QStringLiteral("Times the daily collateral segment allocation and netting against hand-written yardsticks.");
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
        const int runs = opts.runs(p);
        out(QStringLiteral("  yardsticks, each committed: the requirements' reads (the date's margins, SLB margins, balances,"
                           " the ledger's early pay-in rows, the repledge ledger) summed per client into ALLO_MRG and"
                           " ALLO_PEAKMRG, then the requirements with the report lines and registrations into the ten"
                           " allocation tables; the netting's requirements with their clients' report rows into the"
                           " shortfall and netting tables of the day and the peak; INSERT ... SELECT each, committed"));
        out(QStringLiteral("  DRCRCODE builder %1 s").arg(builder, 0, 'f', 3));

        bool over = false;
        const int historyDays = p.value(history).toInt();
        for (const bool withHistory : {false, true}) {
            if (withHistory) {
                if (historyDays <= 0) break;
                addHistory(session, day, historyDays);
            }
            runDate(session, day);  // warm
            // Each yardstick next to a run, the run last so that it leaves its own rows.
            std::vector<double> reqBase, netBase;
            std::vector<RunTimes> all;
            Yardstick req, net;
            // In one transaction, as the Calc runs its steps and runDate the runs.
            const auto yardsticks = [&] {
                Transaction tx(db);
                req = requirementYardstick(session, day);
                net = nettingYardstick(session, day);
                tx.commit();
            };
            yardsticks();  // warm
            for (int i = 0; i < runs; ++i) {
                yardsticks();
                reqBase.push_back(req.seconds);
                netBase.push_back(net.seconds);
                all.push_back(runDate(session, day));
            }
            std::sort(all.begin(), all.end(), [](const RunTimes& a, const RunTimes& b) {
                return a.requirements + a.allocation + a.netDay + a.netPeak < b.requirements + b.allocation + b.netDay + b.netPeak;
            });
            const RunTimes t = all[all.size() / 2];
            const double reqYard = std::max(median(reqBase), 1e-6), netYard = std::max(median(netBase), 1e-6);
            const double alloc = t.requirements + t.allocation, netting = t.netDay + t.netPeak;
            const qint64 runRows = t.requirementRows + t.rows.bal + t.rows.epi + t.rows.cusa + t.rows.rplg + t.rows.bal1 + t.rows.epi1 + t.rows.cusa1 +
                                   t.rows.rplg1 + t.rows.peak + t.rows.summary;
            out(QStringLiteral("%1 earlier dates: %2 main, %3 no-requirement, %4 peak, %5 summary rows")
                    .arg(withHistory ? historyDays : 0)
                    .arg(t.rows.bal + t.rows.epi + t.rows.cusa + t.rows.rplg)
                    .arg(t.rows.bal1 + t.rows.epi1 + t.rows.cusa1 + t.rows.rplg1)
                    .arg(t.rows.peak)
                    .arg(t.rows.summary));
            out(QStringLiteral("  requirements %1 s + allocation %2 s = %3 s (%4 rows written); yardstick %5 s (%6 rows written);"
                               " ratio %7 (target 3); client CPU %8 s; peak %9 MB (target 500)")
                    .arg(t.requirements, 0, 'f', 3)
                    .arg(t.allocation, 0, 'f', 3)
                    .arg(alloc, 0, 'f', 3)
                    .arg(runRows)
                    .arg(reqYard, 0, 'f', 3)
                    .arg(req.rows)
                    .arg(alloc / reqYard, 0, 'f', 2)
                    .arg(t.allocationCpu, 0, 'f', 3)
                    .arg(t.peakMb, 0, 'f', 0));
            out(QStringLiteral("  netting day %1 s + peak %2 s = %3 s (%4 rows written); yardstick %5 s (%6 rows written);"
                               " ratio %7 (target 3); client CPU %8 s")
                    .arg(t.netDay, 0, 'f', 3)
                    .arg(t.netPeak, 0, 'f', 3)
                    .arg(netting, 0, 'f', 3)
                    .arg(t.nettingRows)
                    .arg(netYard, 0, 'f', 3)
                    .arg(net.rows)
                    .arg(netting / netYard, 0, 'f', 2)
                    .arg(t.nettingCpu, 0, 'f', 3));
            if (!p.isSet(noCalc))
                out(QStringLiteral("  Calc of the date %1, beside the DRCRCODE builder %2 s")
                        .arg(calcTime(session, bench.ui, day))
                        .arg(builder, 0, 'f', 3));
            if (alloc > 3 * reqYard || netting > 3 * netYard || t.peakMb > 500) over = true;
        }
        if (p.isSet(check) && over) {
            out(QStringLiteral("A target was missed."));
            return 1;
        }
        return 0;
    });
}
