// bench_pledge_entry: times the pledge entry's listings on the as-on date (the holdings of the
// firm's beneficiary account, the day's pledge-account rows and the open pledges of every
// account) against one plain statement for each (target ratio 3), and a
// Save of many pledges against one INSERT ... SELECT of the same rows (target ratio 5).
//
//   bench_pledge_entry (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                      [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd] [--repeat 3]
//                      [--pledges 500] [--max-ratio R]
#include "DemoSource.h"
#include "pledge/entry/PledgeEntry.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    const QCommandLineOption pledges{QStringLiteral("pledges"), QStringLiteral("Pledges of one Save."), QStringLiteral("N"),
                                     QStringLiteral("500")};
    return runDemoBench(argc, argv, QStringLiteral("The pledge entry's listings and posting against plain statements."), {pledges},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        const QDate day = demoAsOn(*made, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        pledge::ensurePledgeColumns(db, s.USER);
        const Binds onDay{{QStringLiteral("D"), day}};
        size_t listed = 0;
        out(QStringLiteral("  yardstick: one plain statement for each of the three listings"));
        bool over = !compareToYardstick(
            "pledge entry Show (three tabs)", 3, o.runs(p),
            [&] {
                listed = pledge::holdings(s, QStringLiteral("BEN01"), day).size() + pledge::pledgeRowsOn(s, day).size();
                pledge::ReleaseFilter f;
                f.date = day;
                listed += pledge::openPledges(s, f).size();
            },
            [] {},
            [&] {
                readRows(db.query(QStringLiteral("SELECT SCRIPCD, TRXTYPE, SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) FROM SYSADM.DEMATLGR"
                                                 " WHERE CLIENTCD = 'BEN01' AND DDATE <= :D AND TRXTYPE IN ('B', 'L')"
                                                 " GROUP BY SCRIPCD, TRXTYPE"),
                                  onDay));
                readRows(db.query(QStringLiteral("SELECT SCRIPCD, DEBIT, DOC_NO, CONTROLNO FROM SYSADM.DEMATLGR"
                                                 " WHERE DDATE = :D AND TRXTYPE = 'L'"),
                                  onDay));
                readRows(db.query(QStringLiteral("SELECT SR_NO, SCRIPCD, DOC_NO, SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) FROM SYSADM.DEMATLGR"
                                                 " WHERE TRXTYPE = 'L' AND DDATE <= :D GROUP BY SR_NO, SCRIPCD, DOC_NO"),
                                  onDay));
            });
        out(QStringLiteral("  %1 rows listed").arg(listed));

        // A Save of many pledges of the beneficiary account's scrips, removed again after each run.
        const int n = std::max(1, p.value(pledges).toInt());
        const std::vector<Row> scrips = db.rows(QStringLiteral("SELECT SH_CODE, ISINCODE FROM SYSADM.SHAREMST ORDER BY SH_CODE"));
        if (scrips.empty()) return 0;
        pledge::PairAccounts a;
        a.date = a.scrollDate = day;
        a.clientCd = QStringLiteral("BEN01");
        a.clientTo = QStringLiteral("C000001");
        a.fromBene = QStringLiteral("10000001");
        a.toBene = QStringLiteral("20000001");
        a.agreementNo = QStringLiteral("BENCH");
        std::vector<pledge::PairLine> lines;
        for (int i = 0; i < n; ++i) {
            const Row& r = scrips[size_t(i) % scrips.size()];
            lines.push_back({r.text(0), r.text(1), double(1 + i), QStringLiteral("BENCH"), QString::number(i)});
        }
        const auto clear = [&] { db.exec(QStringLiteral("DELETE FROM SYSADM.DEMATLGR WHERE AGR_NO = 'BENCH'")); };
        out(QStringLiteral("  yardstick: one INSERT ... SELECT of the same rows"));
        over |= !compareToYardstick(
            "pledge entry Save", 5, o.runs(p), [&] { pledge::postPairs(db, s.USER, pledge::PairKind::Pledge, a, lines); }, clear,
            [&] {
                Transaction tx(db);
                db.exec(QStringLiteral("INSERT INTO SYSADM.DEMATLGR (SCROLLNO, DDATE, SCROLLDATE, CLIENTCD, CLIENTTO, SCRIPCD, ISINCODE,"
                                       " DEBIT, CREDIT, TRXTYPE, DPCODE, ACNO, AGR_NO, DOC_NO, SR_NO, CONTROLNO)"
                                       " WITH RECURSIVE K(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM K WHERE I < :N)"
                                       " SELECT 'PLCR', :D, :D, 'BEN01', 'C000001', 'S', 'I', K.I, 0, L.T, '20000001', '10000001',"
                                       " 'BENCH', 'BENCH', 'S', K.I FROM K CROSS JOIN (SELECT 'L' AS T UNION ALL SELECT 'B') L"),
                        {{QStringLiteral("D"), day}, {QStringLiteral("N"), qint64(n)}});
                tx.commit();
            },
            clear);
        clear();
        return over && o.limit(p) > 0 ? 1 : 0;
    });
}
