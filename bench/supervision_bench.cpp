// bench_supervision: times the per-date client balance builders for one date and prints
// each as a ratio to one hand-written statement that sums the money ledger by client and
// exchange up to that date, measured in the same run.
//
//   bench_supervision (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                     [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//                     [--repeat 3] [--max-ratio R]
//
// --sqlite / --postgres name a data source that is kept: the demo data (as tamvex-demo
// makes it) is created there when its client master is empty. --engine makes a throwaway
// data source (PostgreSQL: a new database on the server that TAMVEX_PG names). With
// --max-ratio the exit status is 1 when a builder takes longer than that many times the
// statement.


#include "DemoSource.h"
#include "platform/db/Dialect.h"
#include "supervision/BalanceOptions.h"
#include "supervision/DrcrCom.h"
#include "supervision/Drcrcode.h"
#include "supervision/DrcrcodeMargin.h"
#include "supervision/DrcrcodeReal.h"
#include "supervision/TableCreate.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    const QString what = QStringLiteral("Times the client balance builders against one summing statement.");
    return runDemoBench(argc, argv, what, {}, [](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto db = openDemo(ci, p, o.demo);
        DemoSession bench(ci);
        Session& session = bench.session;
        TABLECREATE(session);

        BalanceOptions options;
        options.asOnDate = demoAsOn(*db, p, o.demo);
        options.proClient = QStringLiteral("C000001,C000002");
        options.ignDisCode = QStringLiteral("Y");
        const qint64 ledger = db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYTRN")).toLongLong();
        const qint64 accounts = db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong();
        out(QStringLiteral("%1: %2 accounts, %3 ledger rows, as on %4")
                .arg(tamvex::engineName(ci.engine))
                .arg(accounts)
                .arg(ledger)
                .arg(options.asOnDate.toString(Qt::ISODate)));

        // The yardstick: the ledger summed by client and exchange up to the date, read in
        // stored order as the builders read it (SQLite would otherwise walk an index).
        Db& con = session.db();
        const QString sum = QStringLiteral("SELECT PARTY_CD, EXCHANGE, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) AS BAL"
                                           " FROM SYSADM.PARTYTRN%1 WHERE WDATE <= :D GROUP BY PARTY_CD, EXCHANGE")
                                .arg(dialect::fullScan(con.engine()));
        auto statement = [&] {
            Result r = con.query(sum, {{QStringLiteral("D"), options.asOnDate}});
            qint64 n = 0;
            while (r.next()) ++n;
            return n;
        };
        statement();  // warm the cache

        const std::vector<std::pair<const char*, std::function<void()>>> builders = {
            {"DRCRCODE", [&] { DRCRCODE(session, options); }},
            {"DRCRCODE_REAL", [&] { DRCRCODE_REAL(session, options); }},
            {"DRCRCODE_MARGIN", [&] { DRCRCODE_MARGIN(session, options); }},
            {"DRCRCODE_REAL_MARGIN", [&] { DRCRCODE_REAL_MARGIN(session, options); }},
            {"DRCR_COM", [&] { DRCR_COM(session, options); }},
        };
        const int runs = o.runs(p);
        const double limit = o.limit(p);
        bool over = false;
        out(QStringLiteral("  yardstick: the statement column, one hand-written statement summing the money ledger by client"
                           " and exchange up to the date"));
        out(QStringLiteral("%1 %2 %3 %4").arg(QStringLiteral("builder"), -22).arg(QStringLiteral("seconds"), 9)
                .arg(QStringLiteral("statement"), 10).arg(QStringLiteral("ratio"), 7));
        for (const auto& [name, run] : builders) {
            std::vector<double> own, base;
            for (int i = 0; i < runs; ++i) {
                base.push_back(seconds([&] { statement(); }));
                own.push_back(seconds(run));
            }
            const double ratio = median(own) / std::max(median(base), 1e-6);
            if (limit > 0 && ratio > limit) over = true;
            out(QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(name), -22).arg(median(own), 9, 'f', 3)
                    .arg(median(base), 10, 'f', 3).arg(ratio, 7, 'f', 2));
        }
        if (over) {
            out(QStringLiteral("A builder took more than %1 times the statement.").arg(limit));
            return 1;
        }
        return 0;
    });
}
