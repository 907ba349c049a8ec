// bench_unpaid_posting: times "Update Dematlgr" of the unpaid securities screen on the demo
// firm: --groups allocation lines (client, settlement, scrip) of a new pay-in date, each net
// posted as a pair of ledger legs to the beneficiary account "BEN01" under one slip number,
// against one hand-written INSERT ... SELECT of both legs (target 2). The allocation lines are
// made for the run and removed afterwards, as are the ledger rows of each run.
//
//   bench_unpaid_posting (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                        [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--groups 200000]
#include "DemoSource.h"
#include "unpaid/allocation/DematAllocation.h"
#include "unpaid/posting/DematLedgerPosting.h"

using namespace tamvex;
using namespace tamvex::bench;
using namespace tamvex::unpaid;

int main(int argc, char** argv)
{
    const QCommandLineOption groups{QStringLiteral("groups"), QStringLiteral("Allocation lines posted."), QStringLiteral("N"),
                                    QStringLiteral("200000")};
    return runDemoBench(argc, argv, QStringLiteral("Update Dematlgr against one INSERT ... SELECT of both legs."), {groups},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        const QDate day = demoAsOn(db, p, o.demo).addDays(3);  // no allocation or posting of the day is there yet
        ensureUnpaidTables(s);
        const Binds dayBind{{QStringLiteral("P"), day}};
        const auto clean = [&] {
            db.exec(QStringLiteral("DELETE FROM SYSADM.DEMATLGR WHERE DDATE = :P AND SCROLLNO = 'BENCH'"), dayBind);
        };
        db.exec(QStringLiteral("DELETE FROM SYSADM.DEMAT_ALLOCATION WHERE WDATE = :P"), dayBind);
        clean();
        // Lines of the clients and the first scrips, one in seven netting to 0 or below.
        const qint64 made_lines = db.exec(
            QStringLiteral("INSERT INTO SYSADM.DEMAT_ALLOCATION (WDATE, CLIENTCD, SCRIPCD, ISINCODE, SETTNO, TYPE, CREDIT, DEBIT, TRANSFER)"
                           " SELECT :P, C.PAR_CODE, S.SH_CODE, S.ISINCODE, 'BENCH01', 'B', 10 + MOD(C.N, 40),"
                           " CASE WHEN MOD(C.N + S.N, 7) = 0 THEN 60 ELSE MOD(C.N, 5) END, 1"
                           " FROM (SELECT PAR_CODE, ROW_NUMBER() OVER (ORDER BY PAR_CODE) AS N FROM SYSADM.PARTYMST"
                           " WHERE PAR_CODE LIKE 'C%') C"
                           " CROSS JOIN (SELECT SH_CODE, ISINCODE, ROW_NUMBER() OVER (ORDER BY SH_CODE) AS N FROM SYSADM.SHAREMST"
                           " WHERE ISINCODE IS NOT NULL) S"
                           " WHERE S.N <= 1 + :G / (SELECT COUNT(*) FROM SYSADM.PARTYMST WHERE PAR_CODE LIKE 'C%')"
                           " ORDER BY C.N, S.N LIMIT :G"),
            {{QStringLiteral("P"), day}, {QStringLiteral("G"), p.value(groups).toLongLong()}});
        out(QStringLiteral("  %1 allocation lines on %2").arg(made_lines).arg(day.toString(Qt::ISODate)));

        LedgerPostingOptions post{day, {}, {QStringLiteral("BENCH"), day, QStringLiteral("BEN01")}};
        LedgerPostingResult result;
        out(QStringLiteral("  yardstick: one hand-written INSERT ... SELECT of both legs"));
        const bool over = !compareToYardstick(
            "Update Dematlgr", 2, o.runs(p), [&] { result = postUnpaidToLedger(s, post); }, clean,
            [&] {
                Transaction tx(db);
                db.exec(QStringLiteral(
                            "INSERT INTO SYSADM.DEMATLGR (SCROLLNO, DDATE, SCROLLDATE, CLIENTCD, CLIENTTO, SETTNO, SCRIPCD, ISINCODE,"
                            " DEBIT, CREDIT, CLIENTDP, ACNO, CONTROLNO, MKTTO, TRXTYPE, ACTYPE)"
                            " WITH G AS (SELECT A.CLIENTCD, A.SETTNO, A.SCRIPCD, A.ISINCODE, MAX(Q.DPCODE) AS DP,"
                            " MAX(Q.DPACCOUNTNO) AS AC, SUM(NVL(A.CREDIT, 0) - (NVL(A.DEBIT, 0) + NVL(A.TRANSFER, 0))) AS NET,"
                            " ROW_NUMBER() OVER (ORDER BY A.CLIENTCD, A.SETTNO, A.SCRIPCD, A.ISINCODE) AS RN"
                            " FROM SYSADM.DEMAT_ALLOCATION A JOIN SYSADM.PARTYMST Q ON Q.PAR_CODE = A.CLIENTCD WHERE A.WDATE = :P"
                            " GROUP BY A.CLIENTCD, A.SETTNO, A.SCRIPCD, A.ISINCODE"
                            " HAVING SUM(NVL(A.CREDIT, 0) - (NVL(A.DEBIT, 0) + NVL(A.TRANSFER, 0))) > 0),"
                            " B AS (SELECT DPCODE, DPACCOUNTNO FROM SYSADM.PARTYMST WHERE PAR_CODE = 'BEN01')"
                            " SELECT 'BENCH', :P, :P, CASE WHEN L.LEG = 1 THEN G.CLIENTCD ELSE 'BEN01' END,"
                            " CASE WHEN L.LEG = 1 THEN 'BEN01' ELSE G.CLIENTCD END, G.SETTNO, G.SCRIPCD, G.ISINCODE,"
                            " CASE WHEN L.LEG = 1 THEN G.NET ELSE 0 END, CASE WHEN L.LEG = 1 THEN 0 ELSE G.NET END,"
                            " CASE WHEN L.LEG = 1 THEN G.DP ELSE B.DPCODE END, CASE WHEN L.LEG = 1 THEN G.AC ELSE B.DPACCOUNTNO END,"
                            " G.RN, 'CC', CASE WHEN L.LEG = 1 THEN 'C' ELSE 'B' END, 'P'"
                            " FROM G CROSS JOIN B CROSS JOIN (SELECT 1 AS LEG UNION ALL SELECT 2) L"),
                        dayBind);
                tx.commit();
            },
            clean);
        out(QStringLiteral("  %1 pairs posted, %2 nets below 0 named").arg(result.pairs).arg(result.negative.size()));
        clean();
        db.exec(QStringLiteral("DELETE FROM SYSADM.DEMAT_ALLOCATION WHERE WDATE = :P"), dayBind);
        return over && o.limit(p) > 0 ? 1 : 0;
    });
}
