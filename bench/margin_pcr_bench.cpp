// bench_margin_pcr: times the PCR calculation of one date for every client with margin (the
// run: client list, the date's rows replaced under its lock, the figure statement and the
// party-stock step) and prints it as a ratio to the date's figure INSERT ... SELECT alone,
// measured in the same run on the demo firm.
//
//   bench_margin_pcr (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                    [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd] [--repeat 3] [--max-ratio R]
//
// Every client of the demo firm gets a total margin (record "30") of the date first.
#include "DemoSource.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "margin/pcr/PcrRun.h"
#include "margin/pcr/PcrTables.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    return runDemoBench(
        argc, argv, QStringLiteral("Times the PCR calculation of a date against its figure statement."), {},
        [](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate date = demoAsOn(*db, p, opts.demo);
            DemoSession demo(ci);
            Session& session = demo.session;
            Db& con = session.db();
            ensureTable(session, kMarginMg02);
            margin::ensurePcrTables(session);
            {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.MARGIN_MG02 WHERE MARGIN_DATE = :D"), {{QStringLiteral("D"), date}});
                con.exec(QStringLiteral("INSERT INTO SYSADM.MARGIN_MG02 (MARGIN_DATE, RECORD_TYPE, CLIENTCD, MARGIN_TOTAL, MARGIN_AMT)"
                                        " SELECT :D, '30', PAR_CODE, 2500, 2500 FROM SYSADM.PARTYMST WHERE GROUPCODE LIKE 'Sundry%'"),
                         {{QStringLiteral("D"), date}});
                tx.commit();
            }
            ddl::analyze(con, QStringLiteral("SYSADM"), QStringLiteral("MARGIN_MG02"));
            margin::PcrOptions o;
            o.from = o.to = date;
            const QString rate = margin::settlementBefore(session, QStringLiteral("NG"), date);
            const QString clearing = margin::settlementBefore(session, QStringLiteral("BG"), date);
            const qint64 clients = margin::fillPcrClients(session, o, date);
            out(QStringLiteral("%1: PCR of %2 for %3 clients").arg(engineName(ci.engine), date.toString(Qt::ISODate)).arg(clients));

            std::vector<double> ours, hand;
            qint64 handRows = 0, ourRows = 0;
            const QString count = QStringLiteral("SELECT COUNT(*) FROM SYSADM.DORVAPCR WHERE TDATE = :D");
            for (int r = 0; r < opts.runs(p); ++r) {
                con.exec(QStringLiteral("DELETE FROM SYSADM.DORVAPCR WHERE TDATE = :D"), {{QStringLiteral("D"), date}});
                margin::fillPcrClients(session, o, date);
                const margin::Statement figures = margin::pcrFigureStatement(session, o, date, rate, clearing);
                hand.push_back(seconds([&] {
                    Transaction tx(con);
                    con.exec(figures.sql, figures.binds);
                    tx.commit();
                }));
                handRows = con.scalar(count, {{QStringLiteral("D"), date}}).toLongLong();
                // The run replaces the rows the statement left.
                ours.push_back(seconds([&] {
                    if (margin::runPcr(session, o) != 1) throw DbError(QStringLiteral("the PCR run did not process the date"));
                }));
                ourRows = con.scalar(count, {{QStringLiteral("D"), date}}).toLongLong();
            }
            if (handRows != ourRows || ourRows == 0)
                throw DbError(QStringLiteral("the run left %1 rows, the statement %2").arg(ourRows).arg(handRows));
            const double ratio = median(ours) / std::max(median(hand), 1e-6);
            out(QStringLiteral("PCR run %1 s, its figure statement %2 s, ratio %3 (%4 rows)")
                    .arg(median(ours), 0, 'f', 3)
                    .arg(median(hand), 0, 'f', 3)
                    .arg(ratio, 0, 'f', 2)
                    .arg(ourRows));
            if (opts.limit(p) > 0 && ratio > opts.limit(p)) {
                out(QStringLiteral("The run took more than %1 times the statement.").arg(opts.limit(p)));
                return 1;
            }
            return 0;
        });
}
