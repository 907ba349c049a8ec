// bench_payin_post: the pay-in's heavy runs against hand-written statements doing the same
// work, on a settlement of --payin-rows BENPAYIN rows spread over the demo's clients:
//   the demat ledger update (pairs, marks, sale rates and values) against one INSERT ... SELECT
//   of the pairs plus the flag update (target ratio 2);
//   the detail and consolidated report queries against one plain SELECT each (target 1.2);
//   Delete of the run against one DELETE plus one UPDATE (target 1.2);
//   the work-table computation of the demo settlement with the most ledger rows against one
//   INSERT ... SELECT of the same rows (target 1.3).
// The settlement is the bench's own; its rows go at the end, and the firm's rows it changes
// (station, pool account, parameters, the demo settlement's work rows) are put back.
//
//   bench_payin_post (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                    [--clients 200000] [--ledger-rows 20000000] [--payin-rows 200000] [--repeat 3] [--max-ratio R]
#include "DemoSource.h"
#include "KeptRows.h"
#include "payin/payin_post/PayinPosting.h"
#include "payin/payin_post/PayinTemp.h"
#include "payin/payin_reports/PayinReports.h"
#include "platform/db/Ddl.h"
#include "platform/ui/Report.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const QString kSett = QStringLiteral("NN9999002");

// `runs` times: `reset`, `run`, `reset`, `yardstick` (resets untimed); prints the medians.
bool measure(const char* what, double target, int runs, const std::function<void()>& reset, const std::function<void()>& run,
             const std::function<void()>& yardstick)
{
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        reset();
        a.push_back(seconds(run));
        reset();
        b.push_back(seconds(yardstick));
    }
    const double ra = median(a), rb = median(b);
    out(QStringLiteral("%1: %2 s against %3 s, ratio %4 (target %5)")
            .arg(QLatin1String(what))
            .arg(ra, 0, 'f', 3)
            .arg(rb, 0, 'f', 3)
            .arg(ra / std::max(rb, 1e-6), 0, 'f', 2)
            .arg(target));
    return ra <= target * rb;
}

void makeSettlement(Db& db, qint64 rows)
{
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM SYSADM.BENPAYIN WHERE SETTNO = :S"), {{QStringLiteral("S"), kSett}});
    db.exec(QStringLiteral("DELETE FROM SYSADM.DEMATLGR WHERE SETTNO = :S"), {{QStringLiteral("S"), kSett}});
    db.exec(QStringLiteral("DELETE FROM SYSADM.SETTFILE WHERE SETTNO = :S"), {{QStringLiteral("S"), kSett}});
    db.exec(QStringLiteral("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PAYINDATE, NSESETTNO) VALUES (:S, :F, :P, '9999002')"),
            {{QStringLiteral("S"), kSett}, {QStringLiteral("F"), QDate(2024, 3, 28)}, {QStringLiteral("P"), QDate(2024, 4, 2)}});
    if (!db.first(QStringLiteral("SELECT 1 FROM SYSADM.STNMAST WHERE STN_CODE = 'N'")))
        db.exec(QStringLiteral("INSERT INTO SYSADM.STNMAST (STN_CODE) VALUES ('N')"));
    db.exec(QStringLiteral("UPDATE SYSADM.STNMAST SET DPID = 'IN399999', CMBPID = 'IN599999', CUSPA_CDSL = '1203320000099999',"
                           " CUSPA_NSDL = 'IN39999900099999' WHERE STN_CODE = 'N'"));
    db.exec(QStringLiteral("DELETE FROM SYSADM.PARTYMST WHERE PAR_CODE = 'BENCHPOOL'"));
    db.exec(QStringLiteral("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, DPCODE, DPACCOUNTNO) VALUES"
                           " ('BENCHPOOL', 'BENCH POOL', 'IN399999', '00099999')"));
    db.exec(QStringLiteral("DELETE FROM SYSADM.DPMASTER WHERE DPCODE = 'IN399999'"));
    db.exec(QStringLiteral("INSERT INTO SYSADM.DPMASTER (DPCODE, DPNAME) VALUES ('IN399999', 'BENCH DP')"));
    std::vector<QString> clients, scrips;
    // Clients the reports keep (no beneficiary sub-client row), else every client.
    for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE FROM SYSADM.PARTYMST P WHERE PAR_CODE <> 'BENCHPOOL' AND NOT EXISTS"
                                               " (SELECT 1 FROM SYSADM.SUBCLIENT X WHERE X.CLIENTCD = P.PAR_CODE"
                                               " AND X.ACCOUNT_TYPE LIKE '%Be%') ORDER BY PAR_CODE")))
        clients.push_back(r.text(0));
    if (clients.empty())
        for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE FROM SYSADM.PARTYMST WHERE PAR_CODE <> 'BENCHPOOL' ORDER BY PAR_CODE")))
            clients.push_back(r.text(0));
    for (const Row& r : db.rows(QStringLiteral("SELECT SH_CODE FROM SYSADM.SHAREMST WHERE ISINCODE IS NOT NULL ORDER BY SH_CODE")))
        scrips.push_back(r.text(0));
    auto bulk = db.bulkInsert(QStringLiteral("SYSADM.BENPAYIN"),
                              {"SETTNO", "CLIENTCD", "SCRIPCD", "BENCODE", "TRNBAL", "DEMBAL", "BENBAL", "TRFBAL", "SCROLLNO",
                               "REF_SETTNO", "REFNO", "DDATE", "DEMCHARG"});
    for (qint64 i = 0; i < rows; ++i) {
        const QString client = clients[size_t(i) % clients.size()];
        const QString scrip = scrips[size_t(i / qint64(clients.size()) + i * 7) % scrips.size()];
        const double qty = double(1 + i % 50);
        bulk->add({kSett, client, scrip, QStringLiteral("BENCHPOOL"), qty, qty, qty, qty, QStringLiteral("S%1").arg(i),
                   i % 2 ? QStringLiteral("C") : QStringLiteral("N"), QStringLiteral("PAYIN"), QDate(2024, 3, 27),
                   QStringLiteral("Y")});
    }
    bulk->finish();
    // Each row's obligation in the settlement's ledger: posting stops at what a client owes.
    auto owed = db.bulkInsert(QStringLiteral("SYSADM.DEMATLGR"),
                              {"SETTNO", "CLIENTCD", "SCRIPCD", "TRXTYPE", "DEBIT", "CREDIT", "SCROLLNO", "DDATE"});
    for (qint64 i = 0; i < rows; ++i) {
        const QString client = clients[size_t(i) % clients.size()];
        const QString scrip = scrips[size_t(i / qint64(clients.size()) + i * 7) % scrips.size()];
        owed->add({kSett, client, scrip, QStringLiteral("C"), double(1 + i % 50), 0.0, QStringLiteral("OBL%1").arg(i),
                   QDate(2024, 3, 27)});
    }
    owed->finish();
    tx.commit();
    ddl::analyze(db, QStringLiteral("SYSADM"), QStringLiteral("BENPAYIN"));
}

}  // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption payinRows{QStringLiteral("payin-rows"), QStringLiteral("BENPAYIN rows of the settlement."),
                                       QStringLiteral("N"), QStringLiteral("200000")};
    return runDemoBench(argc, argv, QStringLiteral("The pay-in posting, reports, Delete and computation against plain statements."),
                        {payinRows}, [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        const qint64 rows = p.value(payinRows).toLongLong();
        // The settlement's rows (none before) and the firm's rows the bench writes.
        const KeptTables kept(*made,
                              {{"BENPAYIN", "SETTNO = :S"}, {"DEMATLGR", "SETTNO = :S"}, {"SETTFILE", "SETTNO = :S"},
                               {"CUSA_RATE", "SETTNO = :S"}, {"STNMAST", "STN_CODE = 'N'"}, {"PARTYMST", "PAR_CODE = 'BENCHPOOL'"},
                               {"DPMASTER", "DPCODE = 'IN399999'"}, {"PARAMETERS", ""}},
                              {{QStringLiteral("S"), kSett}});
        out(QStringLiteral("Settlement %1: %2 pay-in rows").arg(kSett).arg(rows));
        makeSettlement(*made, rows);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        const Binds sett{{QStringLiteral("S"), kSett}};
        const QDate exec(2024, 4, 1);
        const payin_post::PostOptions post{.settNo = kSett, .execDate = exec, .processAllBene = true, .dematNew = true};
        const auto unpost = [&] {
            db.exec(QStringLiteral("DELETE FROM SYSADM.DEMATLGR WHERE SETTNO = :S AND MKTTO = 'PP'"), sett);
            db.exec(QStringLiteral("UPDATE SYSADM.BENPAYIN SET TRFFLAG = NULL, ACTYPE = NULL WHERE SETTNO = :S"), sett);
        };
        // The pairs and the flags as one hand-written INSERT ... SELECT and one UPDATE.
        const QString pairsSql = QStringLiteral(
            "INSERT INTO SYSADM.DEMATLGR (SCROLLNO, DDATE, SCROLLDATE, CLIENTCD, CLIENTTO, SETTNO, SCRIPCD, DEBIT, CREDIT,"
            " CLIENTDP, ACNO, DPCODE, CONTROLNO, ISINCODE, MKTTO, TRXTYPE, REMARK, REF_SETTNO)"
            " SELECT B.SCROLLNO, :D, :D, CASE WHEN K.N = 1 THEN B.CLIENTCD ELSE 'CMKT' END, B.CLIENTCD, B.SETTNO, B.SCRIPCD,"
            " CASE WHEN K.N = 1 THEN 0 ELSE B.TRFBAL END, CASE WHEN K.N = 1 THEN B.TRFBAL ELSE 0 END, P.DPCODE, P.DPACCOUNTNO,"
            " CASE B.REF_SETTNO WHEN 'C' THEN SUBSTR(T.CUSPA_CDSL, 9, 8) WHEN 'N' THEN SUBSTR(T.CUSPA_NSDL, 9, 8) ELSE P.DPACCOUNTNO END,"
            " 900000000 + ROW_NUMBER() OVER (ORDER BY B.CLIENTCD, B.SCRIPCD, B.SCROLLNO), M.ISINCODE, 'PP',"
            " CASE WHEN K.N = 1 THEN 'C' ELSE 'P' END, 'CUS', B.REF_SETTNO"
            " FROM SYSADM.BENPAYIN B JOIN SYSADM.PARTYMST P ON P.PAR_CODE = B.CLIENTCD JOIN SYSADM.SHAREMST M ON M.SH_CODE = B.SCRIPCD"
            " JOIN SYSADM.STNMAST T ON T.STN_CODE = SUBSTR(B.SETTNO, 1, 1) CROSS JOIN (SELECT 1 AS N UNION ALL SELECT 2) K"
            " WHERE B.SETTNO = :S AND NVL(B.TRFFLAG, 'N') = 'N' AND NVL(B.TRFBAL, 0) <> 0");
        const auto handPost = [&] {
            Transaction tx(db);
            db.exec(pairsSql, {{QStringLiteral("S"), kSett}, {QStringLiteral("D"), exec}});
            db.exec(QStringLiteral("UPDATE SYSADM.BENPAYIN SET TRFFLAG = 'Y' WHERE SETTNO = :S AND NVL(TRFFLAG, 'N') = 'N'"
                                   " AND NVL(TRFBAL, 0) <> 0"),
                    sett);
            tx.commit();
        };
        bool over = false;
        qint64 pairs = 0;
        out(QStringLiteral("  yardstick: one INSERT ... SELECT of the pairs plus the flag update"));
        over |= !measure("demat ledger update", 2, o.runs(p), unpost, [&] { pairs = payin_post::UpdateDematLedger(s, post).pairs; },
                         handPost);
        out(QStringLiteral("  %1 pairs").arg(pairs));

        // The reports read the posted settlement.
        const auto noop = [] {};
        for (const bool consolidate : {false, true}) {
            payin_reports::PayinReportOptions ro{.settNo = kSett, .execDate = exec, .consolidate = consolidate};
            const QString hand = consolidate
                ? QStringLiteral("SELECT P.PAR_NAME, F.NSESETTNO, M.ISINCODE, M.SH_NAME, D.DPNAME, SUM(B.TRFBAL), B.BENCODE,"
                                 " P.DPCODE, P.DPACCOUNTNO, B.REFNO FROM SYSADM.BENPAYIN B JOIN SYSADM.SHAREMST M ON M.SH_CODE = B.SCRIPCD"
                                 " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = B.BENCODE JOIN SYSADM.SETTFILE F ON F.SETTNO = B.SETTNO"
                                 " JOIN SYSADM.DPMASTER D ON D.DPCODE = 'IN399999' WHERE B.SETTNO = :S AND B.TRFBAL <> 0"
                                 " AND NOT EXISTS (SELECT 1 FROM SYSADM.SUBCLIENT X WHERE X.CLIENTCD = B.CLIENTCD"
                                 " AND X.ACCOUNT_TYPE LIKE '%Be%')"
                                 " GROUP BY P.PAR_NAME, F.NSESETTNO, M.ISINCODE, M.SH_NAME, D.DPNAME, B.BENCODE, P.DPCODE,"
                                 " P.DPACCOUNTNO, B.REFNO ORDER BY B.BENCODE, M.SH_NAME")
                : QStringLiteral("SELECT C.PAR_NAME, F.NSESETTNO, M.ISINCODE, M.SH_NAME, P.DPCODE, D.DPNAME, T.CMBPID, B.TRFBAL,"
                                 " B.BENCODE, P.DPACCOUNTNO, B.REFNO, B.CLIENTCD, B.SCRIPCD FROM SYSADM.BENPAYIN B"
                                 " JOIN SYSADM.SHAREMST M ON M.SH_CODE = B.SCRIPCD JOIN SYSADM.PARTYMST P ON P.PAR_CODE = B.BENCODE"
                                 " JOIN SYSADM.SETTFILE F ON F.SETTNO = B.SETTNO JOIN SYSADM.STNMAST T ON T.STN_CODE = 'N'"
                                 " JOIN SYSADM.DPMASTER D ON D.DPCODE = P.DPCODE LEFT JOIN SYSADM.PARTYMST C ON C.PAR_CODE = B.CLIENTCD"
                                 " WHERE B.SETTNO = :S AND B.TRFBAL <> 0 AND NOT EXISTS (SELECT 1 FROM SYSADM.SUBCLIENT X"
                                 " WHERE X.CLIENTCD = B.CLIENTCD AND X.ACCOUNT_TYPE LIKE '%Be%') ORDER BY B.BENCODE, B.CLIENTCD, M.SH_NAME");
            const payin_reports::PayinReportSql q = payin_reports::payinReportSql(s, ro);
            qint64 read = 0;
            out(QStringLiteral("  yardstick: one plain SELECT of the same rows"));
            over |= !measure(consolidate ? "consolidated report query" : "detail report query", 1.2, o.runs(p), noop,
                             [&] { read = readRows(db.query(q.sql, q.binds)); }, [&] { readRows(db.query(hand, sett)); });
            size_t shown = 0;
            const double built = seconds([&] { shown = payin_reports::ShowSTTRep(s, ro).rowCount(); });
            out(QStringLiteral("  %1 rows read; the whole report built in %2 s").arg(read).arg(built, 0, 'f', 3));
            if (qint64(shown) != read) out(QStringLiteral("  the report holds %1 rows").arg(shown));
        }

        // Delete of the run (newer rule), each time after a fresh posting.
        const payin_post::DeleteOptions del{.settNo = kSett, .execDate = exec, .refNo = QStringLiteral("PAYIN"), .dematNew = true};
        out(QStringLiteral("  yardstick: one DELETE plus one UPDATE"));
        over |= !measure("Delete", 1.2, o.runs(p), [&] { unpost(); handPost(); db.exec(QStringLiteral(
                    "UPDATE SYSADM.DEMATLGR SET REMARK = 'CUS' WHERE SETTNO = :S AND MKTTO = 'PP'"), sett); },
                         [&] {
                             bench.ui.answer(Answer::Yes);
                             payin_post::DeletePayinRun(s, del);
                         },
                         [&] {
                             Transaction tx(db);
                             db.exec(QStringLiteral("DELETE FROM SYSADM.DEMATLGR WHERE MKTTO = 'PP' AND SETTNO = :S AND REMARK = 'CUS'"),
                                     sett);
                             db.exec(QStringLiteral("UPDATE SYSADM.BENPAYIN SET TRFFLAG = NULL WHERE SETTNO = :S"), sett);
                             tx.commit();
                         });

        // The work-table computation of the demo settlement with the most ledger rows.
        const auto busiest = db.first(QStringLiteral("SELECT SETTNO, COUNT(*) FROM SYSADM.DEMATLGR WHERE TRXTYPE IN ('C', 'B')"
                                                     " AND SUBSTR(SETTNO, 1, 2) IN ('NN', 'NG') AND SETTNO <> :S GROUP BY SETTNO ORDER BY 2 DESC, 1 LIMIT 1"),
                                     sett);
        const auto pool = db.first(QStringLiteral("SELECT CLIENTCD FROM SYSADM.DEMATLGR WHERE TRXTYPE = 'B'"
                                                  " GROUP BY CLIENTCD ORDER BY COUNT(*) DESC, 1 LIMIT 1"));
        if (busiest && pool) {
            const QString demoSett = busiest->text(0);
            const QString ben = pool->text(0);
            out(QStringLiteral("Computation of %1 (%2 ledger rows), account %3").arg(demoSett).arg(busiest->i64(1)).arg(ben));
            // Every party counts (the demo's clients mostly have a POA).
            db.exec(QStringLiteral("UPDATE SYSADM.PARAMETERS SET POAINPAYIN = 'Y'"));
            const Binds b{{QStringLiteral("S"), demoSett}, {QStringLiteral("BEN"), ben}};
            const KeptRows keptWork(db, QStringLiteral("BENPAYIN"), QStringLiteral("SETTNO = :S"), {b.front()},
                                    QStringLiteral("KEEP_BENPAYIN_WORK"));
            const auto clear = [&] { db.exec(QStringLiteral("DELETE FROM SYSADM.BENPAYIN WHERE SETTNO = :S"), {{QStringLiteral("S"), demoSett}}); };
            qint64 computed = 0;
            out(QStringLiteral("  yardstick: one INSERT ... SELECT of the same rows"));
            over |= !measure(
                "work-table computation", 1.3, o.runs(p), clear,
                [&] { computed = payin_post::CalcPayinTemp(s, {.settNo = demoSett, .benCode = ben, .confirmMissingIsin = [](auto&) { return true; }}).rows; },
                [&] {
                    db.exec(QStringLiteral(
                                "INSERT INTO SYSADM.BENPAYIN (CLIENTCD, SCRIPCD, SETTNO, TRNBAL, DEMBAL, BENBAL, BENCODE, RECTYPE, DEMCHARG)"
                                " SELECT CLIENTCD, SCRIPCD, :S, SUM(TRNBAL), SUM(DEMBAL), 0, :BEN, '1', 'Y' FROM ("
                                " SELECT X.PARTY AS CLIENTCD, X.SCRIPCD, -SUM(X.NET) AS TRNBAL, 0 AS DEMBAL FROM"
                                " (SELECT CASE WHEN L.TRXTYPE = 'C' THEN L.CLIENTCD ELSE L.CLIENTTO END AS PARTY, L.SCRIPCD,"
                                " NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0) AS NET FROM SYSADM.DEMATLGR L WHERE L.SETTNO = :S AND L.TRXTYPE IN ('C', 'B')) X"
                                " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = X.PARTY JOIN SYSADM.BRANCHMST R ON R.CODE = P.BRANCHIND"
                                " GROUP BY X.PARTY, X.SCRIPCD HAVING SUM(X.NET) < 0"
                                " UNION ALL SELECT L.CLIENTTO, L.SCRIPCD, 0, SUM(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) FROM SYSADM.DEMATLGR L"
                                " WHERE L.TRXTYPE = 'B' AND L.CLIENTCD = :BEN GROUP BY L.CLIENTTO, L.SCRIPCD"
                                " HAVING SUM(NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0)) < 0) U"
                                " GROUP BY CLIENTCD, SCRIPCD HAVING SUM(TRNBAL) <> 0"),
                            b);
                });
            out(QStringLiteral("  %1 rows computed").arg(computed));
            clear();
        }
        unpost();
        db.exec(QStringLiteral("DELETE FROM SYSADM.BENPAYIN WHERE SETTNO = :S"), sett);
        return over && o.limit(p) > 0 ? 1 : 0;
    });
}
