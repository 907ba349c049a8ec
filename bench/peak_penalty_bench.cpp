// bench_peak_penalty: times the peak short penalty calculation of one date (every client with
// margin, threshold 0, all ledger, stock and approved-stock sources) and prints it as a ratio
// to a yardstick measured in the same run on the demo firm: one grouped ledger balance
// statement over the same date read to the end, and the rows the calculation stored written
// again into two tables of PEAKPEN_SHORT's and PEAKPEN_SHORT_CAL's layouts and indexes (the
// date's rows deleted first), committed.
//
//   bench_peak_penalty (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                      [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd] [--repeat 3] [--max-ratio R]
//
// Every client of the demo firm gets a peak margin of the date first.
#include "DemoSource.h"
#include "YardstickTables.h"
#include "peak_margin/short_penalty/PeakShortCalc.h"
#include "peak_margin/short_penalty/PenaltyTables.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    return runDemoBench(
        argc, argv, QStringLiteral("Times the peak short penalty calculation of a date against a grouped ledger balance."), {},
        [](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate date = demoAsOn(*db, p, opts.demo);
            DemoSession demo(ci);
            Session& session = demo.session;
            Db& con = session.db();
            peak::ensurePenaltyTables(session);
            {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.FOMARGIN WHERE WDATE = :D AND EXCHANGE = 'BNCH'"), {{QStringLiteral("D"), date}});
                con.exec(QStringLiteral("INSERT INTO SYSADM.FOMARGIN (WDATE, CLIENTCD, EXCHANGE, PEAKMGN, TOTALMGN)"
                                        " SELECT :D, PAR_CODE, 'BNCH', 5000000, 5000000 FROM SYSADM.PARTYMST"
                                        " WHERE GROUPLEVEL1 = 'Sundry Debtors/Creditors'"),
                         {{QStringLiteral("D"), date}});
                tx.commit();
            }
            ddl::analyze(con, QStringLiteral("SYSADM"), QStringLiteral("FOMARGIN"));
            peak::PenaltyOptions o;
            o.dateText = o.rateDateText = date.toString(QStringLiteral("dd-MM-yyyy"));
            o.threshold = QStringLiteral("0");
            out(QStringLiteral("%1: peak short penalty of %2").arg(engineName(ci.engine), date.toString(Qt::ISODate)));

            // The yardstick writes the calculation's rows into tables of its tables' layouts and indexes.
            tableLike(con, QStringLiteral("BENCH_PEAKPEN_SHORT"), peak::kPeakPenShort);
            tableLike(con, QStringLiteral("BENCH_PEAKPEN_SHORT_CAL"), peak::kPeakPenShortCal);
            const QString columns = QStringLiteral(
                "TDATE, CLIENTCD, PEAK_CLRBAL, PEAKMGN, VALUE, COM_VALUE, CASH_VALUE_T, CONS_STK, CONS_FIN, SHORT, FDR");
            const Binds onDate{{QStringLiteral("D"), date}};
            std::vector<double> ours, hand;
            qint64 rows = 0, balances = 0;
            for (int r = 0; r < opts.runs(p); ++r) {
                ours.push_back(seconds([&] { rows = peak::calculatePeakShort(session, o); }));
                hand.push_back(seconds([&] {
                    Transaction tx(con);
                    Result res = con.query(QStringLiteral("SELECT PARTY_CD, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) FROM SYSADM.PARTYTRN"
                                                          " WHERE WDATE <= :D AND TRN_TYPE <> 'M' GROUP BY PARTY_CD"),
                                           onDate);
                    balances = 0;
                    while (res.next()) ++balances;
                    for (const char* t : {"BENCH_PEAKPEN_SHORT", "BENCH_PEAKPEN_SHORT_CAL"})
                        con.exec(QStringLiteral("DELETE FROM SYSADM.%1 WHERE TDATE = :D").arg(QLatin1String(t)), onDate);
                    con.exec(QStringLiteral("INSERT INTO SYSADM.BENCH_PEAKPEN_SHORT (%1) SELECT %1 FROM SYSADM.PEAKPEN_SHORT WHERE TDATE = :D")
                                 .arg(columns),
                             onDate);
                    con.exec(QStringLiteral("INSERT INTO SYSADM.BENCH_PEAKPEN_SHORT_CAL (%1) SELECT %1 FROM SYSADM.BENCH_PEAKPEN_SHORT"
                                            " WHERE TDATE = :D")
                                 .arg(columns),
                             onDate);
                    tx.commit();
                }));
            }
            {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.FOMARGIN WHERE WDATE = :D AND EXCHANGE = 'BNCH'"), onDate);
                tx.commit();
            }
            for (const char* t : {"BENCH_PEAKPEN_SHORT", "BENCH_PEAKPEN_SHORT_CAL"})
                ddl::dropTable(con, QStringLiteral("SYSADM"), QLatin1String(t));
            if (rows == 0) throw DbError(QStringLiteral("the calculation stored no short client"));
            const double ratio = median(ours) / std::max(median(hand), 1e-6);
            out(QStringLiteral("penalty calculation %1 s (%2 short clients), grouped ledger balance and the rows stored %3 s (%4 accounts), ratio %5")
                    .arg(median(ours), 0, 'f', 3)
                    .arg(rows)
                    .arg(median(hand), 0, 'f', 3)
                    .arg(balances)
                    .arg(ratio, 0, 'f', 2));
            if (opts.limit(p) > 0 && ratio > opts.limit(p)) {
                out(QStringLiteral("The calculation took more than %1 times the statement.").arg(opts.limit(p)));
                return 1;
            }
            return 0;
        });
}
