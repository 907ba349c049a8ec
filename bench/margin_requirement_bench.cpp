// bench_margin_requirement: times the daily requirement of a date (ALLO_MRG and ALLO_PEAKMRG)
// against one hand-written INSERT ... SELECT of the day's requirement, and the margin detail's
// client staging with its ALLOCATION_MRG rows written against one INSERT ... SELECT of the
// staged rows, and the whole margin detail Calc (the broker's row, the staging and the three
// passes) against the same statement, on the demo firm.
//
//   bench_margin_requirement (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                            [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//                            [--margin-share 30] [--repeat 3] [--max-ratio R]
//
// A share of the clients get margins, SLB margin, a balance, early pay-in and repledged
// securities on the date. With --max-ratio the exit status is 1 when a run takes more than
// R times its statement.
#include "DemoSource.h"
#include "KeptRows.h"
#include "YardstickTables.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "core/schema/OwnTable.h"
#include "daily_collateral/allocation/AllocationTables.h"
#include "daily_collateral/allocation/Requirements.h"
#include "daily_collateral/margin_detail/passes/ClientStaging.h"
#include "daily_collateral/margin_detail/MarginDetailLoad.h"
#include "daily_collateral/margin_detail/MarginDetailRun.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Ddl.h"
#include "platform/db/Dialect.h"
#include "supervision/TableCreate.h"

using namespace tamvex;
using namespace tamvex::bench;
using namespace tamvex::daily;

namespace {

// The date's inputs for a share of the clients; the rate date is the day before.
void fillDate(Db& db, const QDate& day, int share)
{
    BenchNumbers n;
    Transaction tx(db);
    const Binds d{{QStringLiteral("D"), day}};
    const Binds r{{QStringLiteral("R"), day.addDays(-1)}};
    db.exec(QStringLiteral("DELETE FROM SYSADM.FOMARGIN WHERE WDATE = :D"), d);
    db.exec(QStringLiteral("DELETE FROM SYSADM.SLB_MG02 WHERE MARGIN_DATE = :D"), d);
    db.exec(QStringLiteral("DELETE FROM SYSADM.DRCRCODE WHERE WDATE = :D"), d);
    db.exec(QStringLiteral("DELETE FROM SYSADM.DEMATLGR WHERE TRXTYPE = 'R' AND NVL(QZE_CODE, CLIENTCD) IN ('RPCM', 'RPFO')"));
    db.exec(QStringLiteral("DELETE FROM SYSADM.RATEFILE WHERE RDATE = :R"), r);
    db.exec(QStringLiteral("DELETE FROM SYSADM.CLGRATE WHERE CDATE = :R"), r);
    db.exec(QStringLiteral("DELETE FROM SYSADM.CASH_ALLOCATE WHERE WDATE = :D"), d);
    db.exec(QStringLiteral("DELETE FROM SYSADM.REPLEDGE_ACCOUNT"));
    db.exec(QStringLiteral("INSERT INTO SYSADM.REPLEDGE_ACCOUNT (CM_NSDL, FO_NSDL) VALUES ('RPCM', 'RPFO')"));
    db.exec(QStringLiteral("INSERT INTO SYSADM.CASH_ALLOCATE (WDATE, FO_CASH, CM_CASH, BANKBALANCE) VALUES (:D, 5000000, 3000000, 1000000)"),
            d);
    QStringList scrips;
    for (const Row& row : db.rows(QStringLiteral("SELECT SH_CODE FROM SYSADM.SHAREMST ORDER BY SH_CODE"))) {
        if (scrips.size() >= 200) break;
        scrips << row.text(0);
    }
    auto rates = db.bulkInsert(QStringLiteral("SYSADM.RATEFILE"), {"RATE_CODE", "RDATE", "CLOS", "RATE_VAR"});
    for (const QString& sc : scrips) rates->add({sc, day.addDays(-1), n.rupees(3000) + 1, 20.0});
    rates->finish();
    auto margins = db.bulkInsert(QStringLiteral("SYSADM.FOMARGIN"), {"WDATE", "CLIENTCD", "EXCHANGE", "TOTALMGN", "PEAKMGN", "MTMLOSS"});
    auto slb = db.bulkInsert(QStringLiteral("SYSADM.SLB_MG02"), {"MARGIN_DATE", "RECORD_TYPE", "CLIENTCD", "MARGIN_TOTAL"});
    auto bal = db.bulkInsert(QStringLiteral("SYSADM.DRCRCODE"), {"WDATE", "CODE", "BAL"});
    auto demat = db.bulkInsert(QStringLiteral("SYSADM.DEMATLGR"),
                               {"DDATE", "TRADING_CODE", "SCRIPCD", "CLIENTCD", "QZE_CODE", "TRXTYPE", "CREDIT", "DEBIT"});
    for (const Row& row :
         db.rows(QStringLiteral("SELECT PAR_CODE, NVL(SHORTNM, PAR_CODE) FROM SYSADM.PARTYMST WHERE GROUPCODE LIKE 'Sund%'"))) {
        const QString c = row.text(0);
        bal->add({day, c, n.rupees(200000) - 50000});
        if (!n.chance(share)) continue;
        margins->add({day, c, "NFO", n.rupees(200000), n.rupees(300000), n.rupees(1000)});
        if (n.chance(50)) margins->add({day, c, "NSE", n.rupees(50000), n.rupees(60000), 0.0});
        if (n.chance(5)) slb->add({day, "10", c, n.rupees(10000)});
        // A tenth of the repledges lie in a pool account, their repledge account in QZE_CODE.
        if (!scrips.isEmpty() && n.chance(20)) {
            const QString account = n.chance(50) ? QStringLiteral("RPCM") : QStringLiteral("RPFO");
            const bool pooled = n.chance(10);
            demat->add({day.addDays(-int(n.next() % 300)), row.text(1), scrips[int(n.next() % scrips.size())],
                        pooled ? QStringLiteral("POOL1") : account, pooled ? QVariant(account) : QVariant(), "R",
                        double(n.next() % 500 + 1), 0.0});
        }
    }
    for (auto* b : {margins.get(), slb.get(), bal.get(), demat.get()}) b->finish();
    tx.commit();
}

// The second and third passes' rows by hand, after the staged rows are in BENCH_ALLOCATION_MRG:
// the remaining clients (the balance table's other creditors, member and PRO codes out, and
// the staged clients with a deposit) with their exchange code into BENCH_ALLOCATION_MRG_1,
// then a row per code of either pass into BENCH_ALLOCATION_MRG_2.
const char* const kRemainingRows =
    "INSERT INTO SYSADM.BENCH_ALLOCATION_MRG_1 (WDATE, CLIENTCD, DEPO, DEPO_REM, SHORTNM)"
    " SELECT :D, R.CODE, R.DEPO, R.DEPO, P.SHORTNM FROM (SELECT B.CODE, B.BAL AS DEPO FROM SYSADM.DRCRCODE B"
    " WHERE B.WDATE = :D AND B.BAL > 0 AND B.CODE IS NOT NULL AND B.CODE NOT LIKE 'M-%' AND B.CODE NOT LIKE 'C-%'"
    " AND B.CODE <> 'PRO1' AND NOT EXISTS (SELECT 1 FROM SYSADM.BENCH_ALLOCATION_MRG M WHERE M.WDATE = :D AND M.CLIENTCD = B.CODE)"
    " UNION ALL SELECT M.CLIENTCD, M.DEPO_D FROM SYSADM.BENCH_ALLOCATION_MRG M WHERE M.WDATE = :D AND M.DEPO_D > 0) R"
    " LEFT JOIN SYSADM.PARTYMST P ON P.PAR_CODE = R.CODE";
const char* const kSplitRows =
    "INSERT INTO SYSADM.BENCH_ALLOCATION_MRG_2 (WDATE, CLIENTCD, DEPO_REM)"
    " SELECT :D, C.CODE, SUM(C.DEPO) FROM (SELECT CLIENTCD AS CODE, 0 AS DEPO FROM SYSADM.BENCH_ALLOCATION_MRG WHERE WDATE = :D"
    " UNION ALL SELECT CLIENTCD, DEPO_REM FROM SYSADM.BENCH_ALLOCATION_MRG_1 WHERE WDATE = :D) C GROUP BY C.CODE";

// One statement: the grouped union of the requirement's legs of the date, inserted into
// `table`. `staged`: the margin detail's form (MTM loss deducted, member codes out, the
// broker's cash beside each row). `ledgerScan` follows the ledger's name, as the run's own.
QString handWritten(const QString& table, bool staged, const QString& ledgerScan)
{
    const QString day = staged ? QStringLiteral("NVL(TOTALMGN, 0) - NVL(MTMLOSS, 0)") : QStringLiteral("NVL(TOTALMGN, 0)");
    const QString legs =
        QStringLiteral(
            "SELECT CLIENTCD AS CODE, CASE WHEN EXCHANGE = 'NFO' THEN %1 ELSE 0 END AS FO,"
            " CASE WHEN EXCHANGE IN ('NSE', 'BSE') THEN %1 ELSE 0 END AS CM, 0 AS SLB, 0 AS EARLY, 0 AS FO_PLG, 0 AS CM_PLG,"
            " 0 AS DEPO FROM SYSADM.FOMARGIN WHERE WDATE = :D AND CLIENTCD IS NOT NULL"
            " UNION ALL SELECT CLIENTCD, 0, 0, NVL(MARGIN_TOTAL, 0), 0, 0, 0, 0 FROM SYSADM.SLB_MG02 WHERE MARGIN_DATE = :D"
            " AND CLIENTCD IS NOT NULL"
            " UNION ALL SELECT CODE, 0, 0, 0, 0, 0, 0, NVL(BAL, 0) FROM SYSADM.DRCRCODE WHERE WDATE = :D AND CODE IS NOT NULL%2"
            " UNION ALL SELECT CASE WHEN PARTY_CD LIKE 'E-%' THEN SUBSTR(PARTY_CD, 3) ELSE PARTY_CD END, 0, 0, 0,"
            " NVL(CREDIT, 0) - NVL(DEBIT, 0), 0, 0, 0 FROM SYSADM.PARTYTRN%3 WHERE WDATE <= :D AND CHQNO = 'EPI'"
            " AND PARTY_CD IS NOT NULL"
            " UNION ALL SELECT P.PAR_CODE, 0, 0, 0, 0,"
            " CASE WHEN NVL(L.QZE_CODE, L.CLIENTCD) = 'RPFO' THEN (NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0)) * NVL(R.CLOS, 0) * NVL(R.RATE_VAR, 0) / 100"
            " ELSE 0 END,"
            " CASE WHEN NVL(L.QZE_CODE, L.CLIENTCD) = 'RPCM' THEN (NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0)) * NVL(R.CLOS, 0) * NVL(R.RATE_VAR, 0) / 100"
            " ELSE 0 END, 0"
            " FROM SYSADM.DEMATLGR L JOIN SYSADM.PARTYMST P ON L.TRADING_CODE = NVL(P.SHORTNM, P.PAR_CODE)"
            " LEFT JOIN SYSADM.RATEFILE R ON R.RATE_CODE = L.SCRIPCD AND R.RDATE = :R"
            " WHERE L.TRXTYPE = 'R' AND L.DDATE <= :D AND NVL(L.QZE_CODE, L.CLIENTCD) IN ('RPCM', 'RPFO')"
            " AND P.GROUPCODE LIKE 'Sund%'")
            .arg(day, staged ? QStringLiteral(" AND CODE NOT LIKE 'M-%' AND CODE NOT LIKE 'C-%'") : QString(),
                 ledgerScan);
    const QString grouped = QStringLiteral("SELECT CODE, SUM(FO) AS FO, SUM(CM) AS CM, SUM(SLB) AS SLB, SUM(EARLY) AS EARLY,"
                                           " ABS(SUM(FO_PLG)) AS FO_PLG, ABS(SUM(CM_PLG)) AS CM_PLG, SUM(DEPO) AS DEPO"
                                           " FROM (%1) U GROUP BY CODE HAVING SUM(FO) + SUM(CM) + SUM(SLB) <> 0")
                                .arg(legs);
    const QString uncovered = QStringLiteral("CASE WHEN G.FO > G.FO_PLG THEN G.FO - G.FO_PLG ELSE 0 END,"
                                             " CASE WHEN G.CM > G.CM_PLG THEN G.CM - G.CM_PLG ELSE 0 END, G.SLB");
    if (!staged)
        return QStringLiteral("INSERT INTO %1 (WDATE, CLIENTCD, FO, CM, SLB, EARLY, FO_PLG, CM_PLG, DEPO, NFO_D, CM_D, SLB_D)"
                              " SELECT :D, G.CODE, G.FO, G.CM, G.SLB, G.EARLY, G.FO_PLG, G.CM_PLG, G.DEPO, %2 FROM (%3) G")
            .arg(table, uncovered, grouped);
    return QStringLiteral("INSERT INTO %1 (WDATE, CLIENTCD, NFO, CM, SLB, EARLY, FO_PLG, CM_PLG, DEPO, NFO_D, CM_D, SLB_D,"
                          " FO_CASH, CM_CASH, BANK_CASH, DEPO_D)"
                          " SELECT :D, G.CODE, G.FO, G.CM, G.SLB, G.EARLY, G.FO_PLG, G.CM_PLG, G.DEPO, %2, A.FO_CASH, A.CM_CASH,"
                          " NVL(A.BANKBALANCE, 0), CASE WHEN G.DEPO > 0 THEN G.DEPO ELSE 0 END"
                          " FROM (%3) G CROSS JOIN SYSADM.CASH_ALLOCATE A WHERE A.WDATE = :D")
        .arg(table, uncovered, grouped);
}

double medianOf(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) times.push_back(seconds(work));
    return median(times);
}

}  // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption marginShare(QStringLiteral("margin-share"), QStringLiteral("Percent of clients with margin."),
                                         QStringLiteral("P"), QStringLiteral("30"));
    const QString what = QStringLiteral("Times the daily requirement and the margin detail staging against one INSERT ... SELECT each.");
    return runDemoBench(argc, argv, what, {marginShare}, [&](const QCommandLineParser& p, const DemoBenchOptions& opts,
                                                             const ConnectInfo& ci) {
        auto demo = openDemo(ci, p, opts.demo);
        DemoSession bench(ci);
        Session& session = bench.session;
        Db& db = session.db();
        TABLECREATE(session);
        ensureAllocationTables(session);
        ensureTable(session, kSlbMg02);
        ensureColumns(session, kDematQzeCode);
        for (const OwnTable* t : {&kCashAllocate, &kAllocationPro, &kAllocationMrg, &kRepledgeAccount}) ensureTable(session, *t);
        QStringList extra, missing;
        const std::vector<OwnColumn> defined = layoutColumns(kAllocationMrg.layout);
        for (const QString& c : stagedClientColumns().mid(2)) {
            extra << c + QStringLiteral(" NUMBER");
            if (std::none_of(defined.begin(), defined.end(), [&](const OwnColumn& d) { return d.name == c; })) missing << extra.back();
        }
        const std::string layout = missing.join(QStringLiteral(", ")).toStdString();
        if (!missing.isEmpty()) ensureColumns(session, OwnColumns{"ALLOCATION_MRG", layout.c_str()});
        // The statements' own targets, laid out and indexed as the tables they stand for.
        tableLike(db, QStringLiteral("BENCH_ALLO_MRG"), kAlloMrg);
        const std::string stagingLayout = (QStringLiteral("WDATE DATE, CLIENTCD VARCHAR2(25), ") + extra.join(QStringLiteral(", "))).toStdString();
        tableLike(db, QStringLiteral("BENCH_ALLOCATION_MRG"), OwnTable{"BENCH_ALLOCATION_MRG", stagingLayout.c_str(), kAllocationMrg.indexes});
        tableLike(db, QStringLiteral("BENCH_ALLOCATION_MRG_1"), kAllocationMrg1);
        tableLike(db, QStringLiteral("BENCH_ALLOCATION_MRG_2"), kAllocationMrg2);

        const QDate day = demoAsOn(db, p, opts.demo);
        // The rows the bench fills (the date's, the rate date's, the repledges) and the runs write.
        const KeptTables kept(db,
                              {{"DRCRCODE", "WDATE = :D"}, {"FOMARGIN", "WDATE = :D"}, {"SLB_MG02", "MARGIN_DATE = :D"},
                               {"DEMATLGR", "TRXTYPE = 'R' AND NVL(QZE_CODE, CLIENTCD) IN ('RPCM', 'RPFO')"},
                               {"RATEFILE", "RDATE = :R"}, {"CLGRATE", "CDATE = :R"}, {"CASH_ALLOCATE", "WDATE = :D"},
                               {"REPLEDGE_ACCOUNT", ""}, {"UCC_CODE", "TDATE = :D"}, {"ALLO_MRG", "WDATE = :D"},
                               {"ALLO_PEAKMRG", "WDATE = :D"}, {"ALLOCATION_MRG", "WDATE = :D"}, {"ALLOCATION_MRG_1", "WDATE = :D"},
                               {"ALLOCATION_MRG_2", "WDATE = :D"}, {"ALLOCATION_PRO", "WDATE = :D"}},
                              {{QStringLiteral("D"), day}, {QStringLiteral("R"), day.addDays(-1)}});
        const double filled = seconds([&] { fillDate(db, day, p.value(marginShare).toInt()); });
        out(QStringLiteral("%1: %2 clients, %3 ledger rows on %4, filled in %5 s")
                .arg(tamvex::engineName(ci.engine))
                .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong())
                .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYTRN")).toLongLong())
                .arg(day.toString(Qt::ISODate))
                .arg(filled, 0, 'f', 1));
        const Binds binds{{QStringLiteral("D"), day}, {QStringLiteral("R"), day.addDays(-1)}};
        const int runs = opts.runs(p);
        bool over = false;
        auto report = [&](const QString& name, double run, double statement, qint64 rows) {
            const double ratio = run / std::max(statement, 1e-6);
            out(QStringLiteral("  %1: %2 s, hand-written INSERT ... SELECT %3 s, ratio %4 (target 3), %5 rows")
                    .arg(name)
                    .arg(run, 0, 'f', 3)
                    .arg(statement, 0, 'f', 3)
                    .arg(ratio, 0, 'f', 2)
                    .arg(rows));
            if (opts.limit(p) > 0 && ratio > opts.limit(p)) over = true;
        };

        // The daily requirement, both tables, against the day's requirement in one statement.
        const QString dayStatement = handWritten(QStringLiteral("SYSADM.BENCH_ALLO_MRG"), false, dialect::fullScan(db.engine()));
        auto statementRun = [&](const QString& table, const QString& sql) {
            return [&db, &binds, table, sql] {
                Transaction tx(db);
                db.exec(QStringLiteral("DELETE FROM %1 WHERE WDATE = :D").arg(table), {binds.front()});
                db.exec(sql, binds);
                tx.commit();
            };
        };
        const auto dayRun = statementRun(QStringLiteral("SYSADM.BENCH_ALLO_MRG"), dayStatement);
        dayRun();  // warm the cache
        const double dayYardstick = medianOf(runs, dayRun);
        RequirementOptions o;
        o.date = day;
        o.balanceTable = BalanceTable::Drcrcode;
        o.nseRate = o.bseRate = day.addDays(-1).toString(QStringLiteral("dd-MM-yyyy"));
        RequirementCounts counts;
        const double requirement = medianOf(runs, [&] { counts = rebuildRequirements(session, o); });
        report(QStringLiteral("daily requirement (ALLO_MRG + ALLO_PEAKMRG)"), requirement, dayYardstick, counts.day + counts.peak);

        // The margin detail staging written into ALLOCATION_MRG, against the staged rows in one statement.
        const auto stagedRun = statementRun(QStringLiteral("SYSADM.BENCH_ALLOCATION_MRG"),
                                            handWritten(QStringLiteral("SYSADM.BENCH_ALLOCATION_MRG"), true, dialect::fullScan(db.engine())));
        stagedRun();
        const double stagedYardstick = medianOf(runs, stagedRun);
        MarginDetailOptions m;
        m.businessDate = day;
        m.rateDate = day.addDays(-1);
        qint64 staged = 0;
        const double staging = medianOf(runs, [&] {
            Transaction tx(db);
            db.exec(QStringLiteral("DELETE FROM SYSADM.ALLOCATION_MRG WHERE WDATE = :D"), {binds.front()});
            staged = writeStagedClients(session, day, stageClients(session, m));
            tx.commit();
        });
        report(QStringLiteral("margin detail staging (ALLOCATION_MRG)"), staging, stagedYardstick, staged);

        // The whole Calc against the same statement: every client registered in CM and FO.
        ensureMarginDetailTables(session);
        ensureTable(session, kUccCode);
        {
            Transaction tx(db);
            db.exec(QStringLiteral("DELETE FROM SYSADM.UCC_CODE WHERE TDATE = :D"), {binds.front()});
            for (const char* seg : {"CM", "FO"})
                db.exec(QStringLiteral("INSERT INTO SYSADM.UCC_CODE (TDATE, CODE, SEG, ACTIVE) SELECT :D, NVL(SHORTNM, PAR_CODE),"
                                       " '%1', 'Y' FROM SYSADM.PARTYMST WHERE GROUPCODE LIKE 'Sund%'")
                            .arg(QLatin1String(seg)),
                        {binds.front()});
            tx.commit();
        }
        m.proClients = QStringList{QStringLiteral("PRO1")};
        MarginDetailCounts calc;
        const double whole = medianOf(runs, [&] { calc = runMarginDetailCalc(session, m); });
        // Its yardstick: the staged rows, then the remaining clients' and the split rows by hand.
        const QString stagedSql = handWritten(QStringLiteral("SYSADM.BENCH_ALLOCATION_MRG"), true, dialect::fullScan(db.engine()));
        qint64 handRows = 0;
        const auto wholeRun = [&] {
            Transaction tx(db);
            for (const char* t : {"BENCH_ALLOCATION_MRG", "BENCH_ALLOCATION_MRG_1", "BENCH_ALLOCATION_MRG_2"})
                db.exec(QStringLiteral("DELETE FROM SYSADM.%1 WHERE WDATE = :D").arg(QLatin1String(t)), {binds.front()});
            handRows = db.exec(stagedSql, binds);
            handRows += db.exec(QLatin1String(kRemainingRows), {binds.front()});
            handRows += db.exec(QLatin1String(kSplitRows), {binds.front()});
            tx.commit();
        };
        wholeRun();
        const double wholeYardstick = medianOf(runs, wholeRun);
        out(QStringLiteral("  margin detail Calc yardstick: the staged rows, the remaining clients' rows and a split row per code"
                           " of either, each one INSERT ... SELECT into a table of the run table's layout and index, the date's"
                           " rows deleted first, committed: %1 rows (the run's %2)")
                .arg(handRows)
                .arg(calc.staged + calc.remaining + calc.split));
        report(QStringLiteral("margin detail Calc (ALLOCATION_PRO, _MRG, _MRG_1, _MRG_2)"), whole, wholeYardstick,
               calc.pro + calc.staged + calc.remaining + calc.split);
        if (over) {
            out(QStringLiteral("A target was missed."));
            return 1;
        }
        return 0;
    });
}
