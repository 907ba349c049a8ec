// bench_transfers: the beneficiary-to-client transfer screen's unfiltered Show (every positive
// holding of the firm's beneficiary accounts with the clients' ledger balances) against one
// statement with the same two GROUP BYs (target ratio 1.5), and a Save of many lines (legs,
// control numbers, the holding check under the account locks) against one INSERT ... SELECT
// of the same legs with the same holding check (target ratio 2).
//
//   bench_transfers (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                   [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd] [--repeat 3]
//                   [--lines 10000] [--max-ratio R]
#include "DemoSource.h"
#include "core/schema/work_tables/TempTable.h"
#include "transfers/benetoclient/TransferHoldings.h"
#include "transfers/benetoclient/TransferPosting.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    const QCommandLineOption linesOption{QStringLiteral("lines"), QStringLiteral("Lines of one Save."), QStringLiteral("N"),
                                         QStringLiteral("10000")};
    return runDemoBench(argc, argv, QStringLiteral("The transfer screen's Show and Save against plain statements."), {linesOption},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        const QDate day = demoAsOn(*made, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        transfers::HoldingsOptions all;
        all.rateDate = day;
        std::vector<transfers::HoldingRow> rows;
        out(QStringLiteral("  yardstick: one statement with the same two GROUP BYs (holdings and ledger balances)"));
        bool over = !compareToYardstick(
            "transfer Show (unfiltered)", 1.5, o.runs(p), [&] {
                rows = std::vector<transfers::HoldingRow>();  // the last run's rows go before the next are read
                rows = transfers::transferHoldings(s, all);
            }, [] {},
            [&] {
                readRows(db.query(
                    QStringLiteral("WITH H AS (SELECT CLIENTTO AS CL, SCRIPCD AS SC, CLIENTCD AS BEN, SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) AS QTY"
                                   " FROM SYSADM.DEMATLGR WHERE TRXTYPE = 'B' GROUP BY CLIENTTO, SCRIPCD, CLIENTCD"
                                   " HAVING SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) > 0),"
                                   " B AS (SELECT PARTY_CD, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) AS BAL FROM SYSADM.PARTYTRN"
                                   " WHERE PARTY_CD IN (SELECT CL FROM H) GROUP BY PARTY_CD)"
                                   " SELECT H.CL, P.PAR_NAME, H.SC, S.SH_NAME, S.ISINCODE, H.QTY, NVL(R.CLOS, 0), P.DPCODE, P.DPACCOUNTNO,"
                                   " H.BEN, B.BAL FROM H JOIN SYSADM.PARTYMST P ON P.PAR_CODE = H.CL"
                                   " JOIN SYSADM.SHAREMST S ON S.SH_CODE = H.SC LEFT JOIN B ON B.PARTY_CD = H.CL"
                                   " LEFT JOIN SYSADM.RATEFILE R ON R.RATE_CODE = H.SC AND R.RDATE = :D"
                                   " ORDER BY P.PAR_NAME, S.SH_NAME"),
                    {{QStringLiteral("D"), day}}));
            });
        out(QStringLiteral("  %1 holdings listed").arg(rows.size()));

        // A Save of the first listed holdings, one share (or what is held) each, removed after each run.
        const size_t n = std::min(rows.size(), size_t(std::max(1, p.value(linesOption).toInt())));
        if (n == 0) return over && o.limit(p) > 0 ? 1 : 0;
        std::vector<transfers::TransferLine> lines;
        for (size_t i = 0; i < n; ++i) {
            const transfers::HoldingRow& h = rows[i];
            lines.push_back({int(i) + 1, h.client, h.scrip, h.isin, QStringLiteral("TRFBENCH"), h.dpCode, h.dpAccount, h.beneficiary,
                             std::min(1.0, h.holding)});
        }
        transfers::TransferPostOptions post;
        post.transferDate = day;
        post.beneDpId = QStringLiteral("IN300000");
        post.beneClientId = QStringLiteral("10000001");
        post.reason = transfers::transferReasons().front();
        const auto clear = [&] { db.exec(QStringLiteral("DELETE FROM SYSADM.DEMATLGR WHERE SCROLLNO = 'TRFBENCH'")); };
        // The yardstick writes the same legs of the same clients and scrips (the lines loaded
        // as any program must hand them over) and reads the same holdings back for the check.
        const TempTable yardLines{"BENCH_TRF_LINES",
                                  "K NUMBER(10), BEN VARCHAR2(20), CL VARCHAR2(20), SC VARCHAR2(20), ISIN VARCHAR2(20),"
                                  " DP VARCHAR2(20), AC VARCHAR2(20), QTY NUMBER(15,3)"};
        ensureTempTable(db, yardLines);
        const QString yardName = QString::fromLatin1(yardLines.name);
        const QString account = ci.engine == Engine::Postgres ? QStringLiteral("D.CLIENTCD || ''") : QStringLiteral("D.CLIENTCD");
        const Binds yardBinds{{QStringLiteral("D"), day}, {QStringLiteral("BD"), post.beneDpId}, {QStringLiteral("BC"), post.beneClientId},
                              {QStringLiteral("R"), transfers::transferReasonCode(post.reason)}};
        out(QStringLiteral("  yardstick: the lines loaded, one INSERT ... SELECT of both legs and one holding check"));
        over |= !compareToYardstick(
            "transfer Save", 2, o.runs(p), [&] { transfers::postTransfers(s, post, lines); }, clear,
            [&] {
                Transaction tx(db);
                emptyTempTable(db, yardLines);
                auto bulk = db.bulkInsert(yardName, {"K", "BEN", "CL", "SC", "ISIN", "DP", "AC", "QTY"});
                for (const transfers::TransferLine& l : lines)
                    bulk->add({l.row, l.beneficiary, l.client, l.scrip, l.isin, l.dpCode, l.acNo, l.qty});
                bulk->finish();
                db.exec(QStringLiteral("INSERT INTO SYSADM.DEMATLGR (SCROLLNO, DDATE, SCROLLDATE, CLIENTCD, CLIENTTO, SCRIPCD, ISINCODE,"
                                       " DEBIT, CREDIT, TRXTYPE, CLIENTDP, ACNO, CONTROLNO, MKTTO, TRF_REASON)"
                                       " SELECT 'TRFBENCH', :D, :D, CASE WHEN G.T = 'C' THEN L.CL ELSE L.BEN END,"
                                       " CASE WHEN G.T = 'C' THEN L.BEN ELSE L.CL END, L.SC, L.ISIN,"
                                       " CASE WHEN G.T = 'C' THEN L.QTY ELSE 0 END, CASE WHEN G.T = 'C' THEN 0 ELSE L.QTY END, G.T,"
                                       " CASE WHEN G.T = 'C' THEN L.DP ELSE :BD END, CASE WHEN G.T = 'C' THEN L.AC ELSE :BC END,"
                                       " L.K, 'CC', :R FROM %1 L CROSS JOIN (SELECT 'C' AS T UNION ALL SELECT 'B') G")
                            .arg(yardName),
                        yardBinds);
                readRows(db.query(QStringLiteral("SELECT T.BEN, T.CL, T.SC, SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0))"
                                                 " FROM (SELECT DISTINCT BEN, CL, SC FROM %1) T CROSS JOIN SYSADM.DEMATLGR D"
                                                 " WHERE D.CLIENTTO = T.CL AND D.SCRIPCD = T.SC AND %2 = T.BEN AND D.TRXTYPE = 'B'"
                                                 " GROUP BY T.BEN, T.CL, T.SC HAVING SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)) < -0.0005")
                                      .arg(yardName, account)));
                tx.commit();
            },
            clear);
        clear();
        return over && o.limit(p) > 0 ? 1 : 0;
    });
}
