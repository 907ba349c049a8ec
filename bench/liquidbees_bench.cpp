// bench_liquidbees: times the LiquidBees Show (the day-by-day accrual of units of every holder,
// compounded on the units accrued, written to LIQUID_BEES_NAV_CLIENT) against one hand-written
// WITH RECURSIVE statement that writes the same rows (target ratio 2). The holders stand in
// the firm's beneficiary account for a scrip of the bench's own; the NAV dates lie in 2090.
//
//   bench_liquidbees (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                    [--clients 200000] [--ledger-rows 20000000] [--repeat 3]
//                    [--holders 50000] [--nav-days 30] [--max-ratio R]
#include "DemoSource.h"
#include "postings/liquidbees/LiquidBees.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    const QCommandLineOption holders{QStringLiteral("holders"), QStringLiteral("Clients holding the fund."), QStringLiteral("N"),
                                     QStringLiteral("50000")};
    const QCommandLineOption navDays{QStringLiteral("nav-days"), QStringLiteral("NAV dates accrued."), QStringLiteral("N"),
                                     QStringLiteral("30")};
    return runDemoBench(argc, argv, QStringLiteral("The LiquidBees accrual against one WITH RECURSIVE statement."), {holders, navDays},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        const qint64 n = std::max(1, p.value(holders).toInt());
        const int days = std::max(1, p.value(navDays).toInt());
        const QDate first(2090, 1, 2);
        const auto clear = [&] {
            Transaction tx(db);
            db.exec(QStringLiteral("DELETE FROM SYSADM.DEMATLGR WHERE CLIENTCD = 'LBBENCH'"));
            db.exec(QStringLiteral("DELETE FROM SYSADM.LIQUID_BEES_NAV WHERE WDATE >= :D"), {{QStringLiteral("D"), first}});
            tx.commit();
        };
        clear();
        {
            Transaction tx(db);
            db.exec(QStringLiteral("INSERT INTO SYSADM.DEMATLGR (SCROLLNO, DDATE, CLIENTCD, CLIENTTO, SCRIPCD, DEBIT, CREDIT, TRXTYPE)"
                                   " WITH RECURSIVE K(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM K WHERE I < :N)"
                                   " SELECT 'LBBENCH', :D, 'LBBENCH', CONCAT('LB', LPAD(CAST(I AS VARCHAR(10)), 7, '0')), 'LBBENCH',"
                                   " 10 * (1 + MOD(I, 97)), 0, 'B' FROM K"),
                    {{QStringLiteral("N"), n}, {QStringLiteral("D"), first.addDays(-10)}});
            auto nav = db.bulkInsert(QStringLiteral("SYSADM.LIQUID_BEES_NAV"),
                                     {QStringLiteral("WDATE"), QStringLiteral("PER_UNIT"), QStringLiteral("IND_FACTOR"),
                                      QStringLiteral("NON_IND_FACTOR")});
            for (int d = 0; d < days; ++d) nav->add({first.addDays(d), 1000.0, 0.00016, 0.00016 + 0.000001 * (d % 7)});
            nav->finish();
            tx.commit();
        }
        const liquidbees::AccrualOptions opts{first, QStringLiteral("LBBENCH"), QStringLiteral("LBBENCH"), liquidbees::Mode::Bene};
        size_t shown = 0;
        out(QStringLiteral("  yardstick: one WITH RECURSIVE statement writing the same rows"));
        const bool over = !compareToYardstick(
            "LiquidBees Show (accrual)", 2, o.runs(p), [&] { shown = liquidbees::accrueUnits(s, opts).size(); }, [] {},
            [&] {
                Transaction tx(db);
                db.exec(QStringLiteral("DELETE FROM SYSADM.LIQUID_BEES_NAV_CLIENT"));
                db.exec(QStringLiteral(
                            "INSERT INTO SYSADM.LIQUID_BEES_NAV_CLIENT (WDATE, CLIENTCD, SCRIPCD, QTY, FACTOR, DIVIDENT)"
                            " WITH RECURSIVE N AS (SELECT WDATE, NON_IND_FACTOR AS F, ROW_NUMBER() OVER (ORDER BY WDATE) AS RN"
                            " FROM SYSADM.LIQUID_BEES_NAV WHERE WDATE >= :D),"
                            " H AS (SELECT CLIENTTO AS C, SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) AS Q FROM SYSADM.DEMATLGR"
                            " WHERE CLIENTCD = :B AND SCRIPCD = :S AND DDATE <= :D GROUP BY CLIENTTO HAVING SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) > 0),"
                            " A(C, RN, WDATE, BAL, F, DIV) AS (SELECT H.C, N.RN, N.WDATE, H.Q, N.F, ROUND(H.Q * N.F, 10) FROM H JOIN N ON N.RN = 1"
                            " UNION ALL SELECT A.C, N.RN, N.WDATE, A.BAL + A.DIV, N.F, ROUND((A.BAL + A.DIV) * N.F, 10)"
                            " FROM A JOIN N ON N.RN = A.RN + 1)"
                            " SELECT WDATE, C, :S, BAL, F, DIV FROM A"),
                        {{QStringLiteral("D"), first}, {QStringLiteral("B"), QStringLiteral("LBBENCH")}, {QStringLiteral("S"), QStringLiteral("LBBENCH")}});
                tx.commit();
            });
        out(QStringLiteral("  %1 holders, %2 NAV dates, %3 clients with units").arg(n).arg(days).arg(shown));
        clear();
        return over && o.limit(p) > 0 ? 1 : 0;
    });
}
