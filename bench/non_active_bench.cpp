// bench_non_active: times the non-active client list of a date (Cap: the dormant set, the last
// trade dates, the ledger balances and the listing read to its end) and prints it as a ratio
// to one grouped ledger balance statement up to the same date, measured in the same run on
// the demo firm.
//
//   bench_non_active (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                    [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd] [--repeat 3] [--max-ratio R]
#include "DemoSource.h"
#include "platform/db/Dialect.h"
#include "registers/non_active/NonActiveClients.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    return runDemoBench(
        argc, argv, QStringLiteral("Times the non-active client list of a date against a grouped ledger balance."), {},
        [](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate date = demoAsOn(*db, p, opts.demo);
            DemoSession demo(ci);
            Session& session = demo.session;
            Db& con = session.db();
            registers::NonActiveOptions o;
            o.asOn = date.toString(QStringLiteral("dd-MM-yyyy"));
            out(QStringLiteral("%1: non-active clients as on %2").arg(engineName(ci.engine), date.toString(Qt::ISODate)));

            std::vector<double> ours, hand;
            qint64 listed = 0, balances = 0;
            for (int r = 0; r < opts.runs(p); ++r) {
                hand.push_back(seconds([&] {
                    // Read whole: on SQLite the walk of the (PARTY_CD, WDATE) index costs more.
                    Result res = con.query(QStringLiteral("SELECT PARTY_CD, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) FROM SYSADM.PARTYTRN%1"
                                                          " WHERE WDATE <= :D GROUP BY PARTY_CD")
                                               .arg(dialect::fullScan(ci.engine)),
                                           {{QStringLiteral("D"), date}});
                    balances = 0;
                    while (res.next()) ++balances;
                }));
                ours.push_back(seconds([&] {
                    Result res = registers::nonActiveClients(session, o);
                    listed = 0;
                    while (res.next()) ++listed;
                }));
            }
            if (listed == 0) {
                out(QStringLiteral("The list is empty: nothing was measured."));
                return 1;
            }
            const double ratio = median(ours) / std::max(median(hand), 1e-6);
            out(QStringLiteral("non-active list %1 s (%2 clients), grouped ledger balance %3 s (%4 accounts), ratio %5")
                    .arg(median(ours), 0, 'f', 3)
                    .arg(listed)
                    .arg(median(hand), 0, 'f', 3)
                    .arg(balances)
                    .arg(ratio, 0, 'f', 2));
            if (opts.limit(p) > 0 && ratio > opts.limit(p)) {
                out(QStringLiteral("The list took more than %1 times the statement.").arg(opts.limit(p)));
                return 1;
            }
            return 0;
        });
}
