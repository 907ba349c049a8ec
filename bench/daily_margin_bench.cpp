// bench_daily_margin: times the Margin Detail Calc of a date (early pay-in, client balances,
// requirement and allocations, in one transaction) against a hand-written credit less debit
// sum of the ledger per client to the date stored one row per client into a table of
// MARGIN_BAL's layout and index, committed (target 4x), its client balances alone against the
// same plus the margin accounts' nets and the pledges valued, the balances' own rows (target
// 1.5x), the NFO reporting file against a SELECT of its rows in the file's order and a
// minimal writer of the file's bytes (target 1.5x), and the HTML statements of the date, a
// re-run over the files of the run before, against a minimal writer of the same files' bytes
// over its own earlier ones (target 2x), on the demo firm.
//
//   bench_daily_margin (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                      [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd] [--repeat 3] [--check]
//
// Every client of the demo firm gets an NFO margin of the date first.
#include "DemoSource.h"
#include "MinimalWriter.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/MarginBalanceTable.h"
#include "core/schema/OwnTable.h"
#include "core/schema/ParaOptions.h"
#include "daily_margin/DailyMarginDates.h"
#include "daily_margin/calc/DailyMarginOptions.h"
#include "daily_margin/calc/DailyMarginRun.h"
#include "daily_margin/DailyMarginTables.h"
#include "daily_margin/statements/HtmlStatements.h"
#include "daily_margin/calc/MarginBalances.h"
#include "daily_margin/statements/MarginStatementReport.h"
#include "daily_margin/statements/ReportingFiles.h"
#include "platform/db/Dialect.h"
#include "platform/db/PlannerSettings.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    const QCommandLineOption check{QStringLiteral("check"), QStringLiteral("Exit 1 when a target is missed.")};
    return runDemoBench(argc, argv, QStringLiteral("The Margin Detail Calc and its HTML statements against plain statements."), {check},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        const QDate day = demoAsOn(*made, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        bench.settings.setValue(QStringLiteral("Paths/ProgramFolder"), bench.dir.filePath(QStringLiteral("program")));
        Db& db = s.db();
        const Binds d{{QStringLiteral("D"), day}};
        dmargin::ensureDailyMarginTables(s);
        dmargin::ensureStatementSources(s);
        {
            Transaction tx(db);
            db.exec(QStringLiteral("DELETE FROM SYSADM.FOMARGIN WHERE WDATE = :D AND EXCHANGE = 'NFO'"), d);
            db.exec(QStringLiteral("INSERT INTO SYSADM.FOMARGIN (WDATE, CLIENTCD, ACTUALCODE, EXCHANGE, INITMARGIN, MTMVALUE, PEAKMGN,"
                                   " MARGIN, MTMLOSS, TOTALMGN) SELECT :D, PAR_CODE, PAR_CODE, 'NFO', 2500, 0, 3000, 2500, 100, 2600"
                                   " FROM SYSADM.PARTYMST WHERE GROUPCODE LIKE 'Sundry%'"),
                    d);
            tx.commit();
        }
        dmargin::DailyMarginOptions calc;
        const dmargin::DailyMarginDates dates = dmargin::lookUpDailyMarginDates(s, day);
        calc.runDate = day;
        calc.t1Date = calc.rateDate = dates.t1;
        // Without a commodity bill before the day the screen's Rate Date is typed: the last rate date before it, so
        // that the pledged securities are valued.
        if (!calc.rateDate.isValid())
            if (auto last = db.first(QStringLiteral("SELECT MAX(RDATE) FROM SYSADM.RATEFILE WHERE RDATE < :D"), d)) calc.rateDate = last->date(0);
        calc.realisedBy = dates.fifthWorkingDay;
        calc.settNo = dates.settNo;
        ensureColumns(s, kParaOptions);
        calc.proClients = dmargin::splitProClients(db.scalar(QStringLiteral("SELECT PRO_CLIENT FROM SYSADM.PARA LIMIT 1")).toString());

        const int runs = o.runs(p);
        bool over = false;
        const auto compare = [&](const char* what, double target, const std::function<void()>& run, const std::function<void()>& yardstick) {
            if (!compareToYardstick(what, target, runs, run, [] {}, yardstick)) over = true;
        };

        // The client balances' yardstick table: the layout and index of MARGIN_BAL.
        const OwnTable yardBal{"BENCH_MARGIN_BAL", kMarginBal.layout, {{"BENCH_MARGIN_BAL_IX1", "WDATE, CLIENTCD"}}, "bench"};
        ensureTable(db, QStringLiteral("SYSADM"), yardBal);
        const auto storedLedgerSum = [&] {
            Transaction tx(db);
            db.exec(QStringLiteral("DELETE FROM SYSADM.BENCH_MARGIN_BAL WHERE WDATE = :D"), d);
            db.exec(QStringLiteral("INSERT INTO SYSADM.BENCH_MARGIN_BAL (WDATE, CLIENTCD, NSEBAL, TOTAL) SELECT :D, L.PARTY_CD, L.N, L.N"
                                   " FROM (SELECT PARTY_CD, ROUND(SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)), 2) AS N FROM SYSADM.PARTYTRN%1"
                                   " WHERE WDATE <= :D GROUP BY PARTY_CD) L JOIN SYSADM.PARTYMST P ON P.PAR_CODE = L.PARTY_CD"
                                   " WHERE P.GROUPCODE = 'Sundry Debtors/Creditors'")
                        .arg(dialect::fullScan(db.engine())),
                    d);
            tx.commit();
        };

        // The client balances' yardstick reads what the demo's balances hold: the ledger net of
        // each debtor (bounced cheques and margin entries left out), each client's margin account
        // net, the pledged securities valued at the rate date's closing (else clearing) rate less
        // the haircut, and the run date's released pledges valued alike; one row per client. On
        // SQLite the pledges are looked up date by date through the securities ledger's date
        // index (its planner otherwise walks the table in the grouping's index order).
        const Binds dr{{QStringLiteral("D"), day}, {QStringLiteral("R"), calc.rateDate}};
        const QString pledgedValue = QStringLiteral(
            "SELECT Q.CLIENTTO AS CODE, ROUND(SUM(Q.Q * (NVL(R.CLOS, NVL(C.CLG_RATE, 0)) * NVL(R.RATE_VAR, NVL(C.RATE_VAR, 0)) / 100)), 2) AS N"
            " FROM (SELECT CLIENTTO, SCRIPCD, %1 AS Q FROM SYSADM.DEMATLGR WHERE TRXTYPE = 'M' AND %2 GROUP BY CLIENTTO, SCRIPCD"
            " HAVING %1 <> 0) Q LEFT JOIN SYSADM.RATEFILE R ON R.RATE_CODE = Q.SCRIPCD AND R.RDATE = :R"
            " LEFT JOIN SYSADM.CLGRATE C ON C.CLG_SCRIPCD = Q.SCRIPCD AND C.CDATE = :R GROUP BY Q.CLIENTTO");
        const bool sqlite = db.engine() == Engine::Sqlite;
        const QString ledgerNets =
            QStringLiteral("SELECT L.PARTY_CD AS CODE, L.N AS NSEBAL, 0 AS CASH, 0 AS PLG, 0 AS UNREL FROM (SELECT PARTY_CD,"
                           " SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) AS N FROM SYSADM.PARTYTRN%1 WHERE WDATE <= :D"
                           " AND NVL(BOUNCE_CHQ, 'N') <> 'Y' AND NVL(TRN_TYPE, 'A') <> 'M' GROUP BY PARTY_CD"
                           " HAVING SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) <> 0) L JOIN SYSADM.PARTYMST P ON P.PAR_CODE = L.PARTY_CD"
                           " WHERE P.GROUPCODE = 'Sundry Debtors/Creditors'"
                           " UNION ALL SELECT P.PAR_CODE, 0, SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)), 0, 0 FROM SYSADM.PARTYMST P"
                           " JOIN SYSADM.PARTYTRN T ON T.PARTY_CD = P.MARGINACCOUNT WHERE T.WDATE <= :D AND NVL(T.BOUNCE_CHQ, 'N') <> 'Y'"
                           " GROUP BY P.PAR_CODE HAVING SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) <> 0")
                .arg(dialect::fullScan(db.engine()));
        const QString balances = QStringLiteral("%1 UNION ALL SELECT V.CODE, 0, 0, V.N, 0 FROM (%2) V UNION ALL SELECT V.CODE, 0, 0, 0, V.N FROM (%3) V")
            .arg(ledgerNets,
                 pledgedValue.arg(QStringLiteral("SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0))"),
                                  sqlite ? QStringLiteral("DDATE IN (SELECT DISTINCT D.DDATE FROM SYSADM.DEMATLGR D WHERE D.DDATE <= :D)")
                                         : QStringLiteral("DDATE <= :D")),
                 pledgedValue.arg(QStringLiteral("ABS(SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)))"), QStringLiteral("DDATE = :D AND CREDIT > 0")));
        const auto storedBalances = [&] {
            Transaction tx(db);
            db.exec(QStringLiteral("DELETE FROM SYSADM.BENCH_MARGIN_BAL WHERE WDATE = :D"), d);
            // With the run's memory for grouping (PostgreSQL).
            execWithWorkMemory(db, QStringLiteral("INSERT INTO SYSADM.BENCH_MARGIN_BAL (WDATE, CLIENTCD, NSEBAL, CASH, PLG, UNREL_STK, TOTAL, TOTAL_PEAK)"
                                   " SELECT :D, P.PAR_CODE, G.NSEBAL, G.CASH, G.PLG, G.UNREL, G.TOTAL, G.TOTAL FROM (SELECT U.CODE,"
                                   " ROUND(SUM(U.NSEBAL), 2) AS NSEBAL, ROUND(SUM(U.CASH), 2) AS CASH, ROUND(SUM(U.PLG), 2) AS PLG,"
                                   " ROUND(SUM(U.UNREL), 2) AS UNREL, ROUND(SUM(U.NSEBAL) + SUM(U.CASH) + SUM(U.PLG), 2) AS TOTAL"
                                   " FROM (%1) U GROUP BY U.CODE) G JOIN SYSADM.PARTYMST P ON P.PAR_CODE = G.CODE")
                        .arg(balances),
                    dr, 128);
            tx.commit();
        };

        dmargin::DailyMarginCounts n;
        const QString storedLine = QStringLiteral("yardstick: the ledger (read whole) credit less debit per party to the date, rounded, the"
                                                  " debtors' rows stored into a table of MARGIN_BAL's layout and index (its date's"
                                                  " rows deleted first), committed");
        out(QStringLiteral("  Margin Detail Calc ") + storedLine);
        compare("Margin Detail Calc", 4, [&] { n = dmargin::runDailyMarginCalc(s, calc); }, storedLedgerSum);
        out(QStringLiteral("Date %1 (rates of %4): %2 balance rows, %3 deposit rows")
                .arg(day.toString(Qt::ISODate))
                .arg(n.balances)
                .arg(n.deposits)
                .arg(calc.rateDate.toString(Qt::ISODate)));
        if (n.deposits == 0) throw DbError(QStringLiteral("the Calc wrote no deposit rows"));

        out(QStringLiteral("  Client balances yardstick: the debtors' ledger nets, the margin accounts' nets, the pledged"
                           " securities and the day's released pledges valued at the rate date's rates less haircut, summed per"
                           " client in plain statements, one row a client stored into a table of MARGIN_BAL's layout and index"
                           " (its date's rows deleted first), committed"));
        compare(
            "Client balances", 1.5,
            [&] {
                Transaction tx(db);
                RowReplace replace(s, {QStringLiteral("Calc"), runDateText(day)});
                replace.replaceDate(QStringLiteral("SYSADM.MARGIN_BAL"), QStringLiteral("WDATE"), day);
                dmargin::showdata_bal(s, calc);
                tx.commit();
            },
            storedBalances);

        // The NFO reporting file of the date against a SELECT of its rows and a minimal writer of its bytes.
        dmargin::ReportingFileOptions file;
        file.day = day;
        file.exchange = QStringLiteral("NFO");
        file.path = bench.dir.filePath(QStringLiteral("F_MRG_TM.CSV"));
        int fileLines = 0;
        FileBytes fileBytes;
        const auto yardFile = [&] {
            readRows(db.query(QStringLiteral("SELECT M.WDATE, M.ACTUALCODE, M.SPANMARGIN, M.MTMVALUE, M.DEPOSIT_FINAL, M.MTMLOSS,"
                                             " M.TOTALMGN, M.DELVMGN, M.VAR_ELM, M.PEAK, M.PEAK_DEPOSIT, M.SHORT_PEAK, M.ACTYPE"
                                             " FROM SYSADM.MARGIN_DEPOSIT M WHERE M.WDATE = :D AND NVL(M.EXCH, 'NFO') = 'NFO'"
                                             " AND NVL(M.PEAK, 0) + NVL(M.TOTALMGN, 0) <> 0 ORDER BY M.ACTUALCODE, M.CLIENTCD"),
                              d));
            minimalWriter(fileBytes, bench.dir.path());
        };
        fileLines = dmargin::MARGIN_EXP(s, file);
        fileBytes = readFiles(bench.dir.path(), QStringLiteral("F_MRG_TM.CSV"));
        out(QStringLiteral("  Reporting file yardstick: a SELECT of the file's rows and columns in its order, then ") +
            minimalWriterLine(fileBytes));
        compare("Reporting file", 1.5, [&] { fileLines = dmargin::MARGIN_EXP(s, file); }, yardFile);
        out(QStringLiteral("%1 reporting file lines").arg(fileLines));

        // The statements' collateral side: two report segments and three pledged scrips a client.
        {
            Transaction tx(db);
            for (const char* t : {"EN_DAILY_REPORT_FINAL", "EN_STK_ZRV"})
                db.exec(QStringLiteral("DELETE FROM SYSADM.%1 WHERE WDATE = :D").arg(QLatin1String(t)), d);
            for (const char* seg : {"CM", "FO"})
                db.exec(QStringLiteral("INSERT INTO SYSADM.EN_DAILY_REPORT_FINAL (WDATE, UCC_CODE, PAR_CODE, EXCH, A10, A15, A18, A19)"
                                       " SELECT :D, PAR_CODE, PAR_CODE, :S, 1000, 250.5, 0, 4000 FROM SYSADM.PARTYMST"
                                       " WHERE GROUPCODE LIKE 'Sundry%'"),
                        {{QStringLiteral("D"), day}, {QStringLiteral("S"), QString::fromLatin1(seg)}});
            for (const char* scrip : {"500209", "500325", "532540"})
                db.exec(QStringLiteral("INSERT INTO SYSADM.EN_STK_ZRV (WDATE, EXCH, CODE, SCRIPCD, SH_TYPE, ISIN, RATE, VAR, STOCK, VALUE)"
                                       " SELECT :D, 'CM', PAR_CODE, :S, 'SCRIP NAME', 'INE000A01010', 1500.5, 20, 10, 12004"
                                       " FROM SYSADM.PARTYMST WHERE GROUPCODE LIKE 'Sundry%'"),
                        {{QStringLiteral("D"), day}, {QStringLiteral("S"), QString::fromLatin1(scrip)}});
            tx.commit();
        }
        const QString dateText = day.toString(QStringLiteral("dd-MM-yyyy"));
        // The HTML statements against a minimal writer of the same files' bytes, synced as the run's are.
        dmargin::HtmlStatementRun html = dmargin::writeHtmlStatements(s, dateText);
        out(QStringLiteral("%1 statements of %2 clients").arg(html.files).arg(html.clients));
        if (html.files > 0) {
            // Known by name only: at a large firm's size they are gigabytes.
            const FileList written = listFiles(html.folder, QStringLiteral("MGN_*.html"));
            out(QStringLiteral("  HTML statements yardstick: ") + minimalRewriterLine(written));
            // Its earlier run's files, in place before the first timed one.
            const QString rewritten = bench.dir.filePath(QStringLiteral("rewritten"));
            if (!QDir().mkpath(rewritten)) throw DbError(QStringLiteral("cannot make %1").arg(rewritten));
            minimalRewriter(written, rewritten);
            std::vector<double> a, b;
            for (int i = 0; i < runs; ++i) {
                a.push_back(seconds([&] { html = dmargin::writeHtmlStatements(s, dateText); }));
                b.push_back(minimalRewriter(written, rewritten));
            }
            const double ra = median(a), rb = median(b);
            out(QStringLiteral("HTML statements: %1 s against %2 s, ratio %3 (target 2)")
                    .arg(ra, 0, 'f', 3)
                    .arg(rb, 0, 'f', 3)
                    .arg(ra / std::max(rb, 1e-6), 0, 'f', 2));
            if (ra > 2 * rb) over = true;
        }

        if (p.isSet(check) && over) {
            out(QStringLiteral("A target was missed."));
            return 1;
        }
        return 0;
    });
}
