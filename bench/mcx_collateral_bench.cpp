// bench_mcx_collateral: times the commodity collateral Calc of a day on which every client of
// the demo firm has an MCX collateral and margin row (some also an NCDEX row) and prints it
// as a ratio to the same writes done by hand: the day's rows of EN_COMM_COLREP and
// EN_COMM_COLREP_ALLO deleted, one INSERT ... SELECT of the client positions and one of the
// segment positions, in one transaction, measured in the same run on the demo firm (target 2).
//
//   bench_mcx_collateral (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                        [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
//
// The day is a year after the last ledger date, so its imported rows are the benchmark's own.
#include "DemoSource.h"
#include "exchange_files/mcx/McxCollateral.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    return runDemoBench(
        argc, argv, QStringLiteral("Times the MCX collateral Calc of a day against one hand-written insert."), {},
        [](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate date = demoAsOn(*db, p, opts.demo).addYears(1);
            DemoSession demo(ci);
            Session& session = demo.session;
            Db& con = session.db();
            mcx::ensureNmassComm(session);  // with its unique key, which the Calc would make in its first timed run
            ensureTable(session, mcx::kCommColRep);
            ensureTable(session, mcx::kCommColRepAllo);
            const Binds day{{QStringLiteral("D"), date}};
            const auto clear = [&] {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.EN_COMM_COLREP WHERE WDATE = :D"), day);
                con.exec(QStringLiteral("DELETE FROM SYSADM.EN_COMM_COLREP_ALLO WHERE WDATE = :D"), day);
                con.exec(QStringLiteral("DELETE FROM SYSADM.EN_NMASS_COMM WHERE WDATE = :D"), day);
                tx.commit();
            };
            clear();
            qint64 rows = 0;
            {
                Transaction tx(con);
                const QString fill = QStringLiteral(
                    "INSERT INTO SYSADM.EN_NMASS_COMM (WDATE, CODE, CASH, NONCASH, TOTAL_MARGIN, FILENAME, SEGMENT)"
                    " SELECT :D, PAR_CODE, MOD(LENGTH(PAR_CODE) * 7919, 300000) - 50000, MOD(LENGTH(PAR_CODE) * 104729, 200000),"
                    " MOD(LENGTH(PAR_CODE) * 1299709, 400000) + 0.25, 'bench', :S FROM SYSADM.PARTYMST"
                    " WHERE GROUPLEVEL1 = 'Sundry Debtors/Creditors'%1");
                rows += con.exec(fill.arg(QString()), {{QStringLiteral("D"), date}, {QStringLiteral("S"), QStringLiteral("MCX")}});
                rows += con.exec(fill.arg(QStringLiteral(" AND MOD(LENGTH(PAR_CODE), 3) = 0")),
                                 {{QStringLiteral("D"), date}, {QStringLiteral("S"), QStringLiteral("NCDEX")}});
                tx.commit();
            }
            ddl::analyze(con, QStringLiteral("SYSADM"), QStringLiteral("EN_NMASS_COMM"));
            out(QStringLiteral("%1: MCX collateral Calc of %2 imported rows on %3")
                    .arg(engineName(ci.engine))
                    .arg(rows)
                    .arg(date.toString(Qt::ISODate)));

            // The yardstick does the Calc's writes: the day's rows of both tables replaced, the
            // client positions, then the segment rows with the allocation.
            const QString hand = QStringLiteral(
                "INSERT INTO SYSADM.EN_COMM_COLREP (WDATE, CODE, CASH, NONCASH, TOTAL_MARGIN, CASH_SEC, OPTLOSS,"
                " ACTUAL_CASH_ALLOCATED, NETMARGIN, COL_REP)"
                " SELECT WDATE, CODE, CASH, NONCASH, MGN, 0, 0, ACA, ACA + NONCASH - MGN,"
                " CASE WHEN ACA + NONCASH - MGN < 0 THEN ACA + NONCASH - MGN WHEN ACA + NONCASH - MGN > 0"
                " THEN LEAST(ACA, ACA + NONCASH - MGN) ELSE 0 END"
                " FROM (SELECT WDATE, CODE, CASH, NONCASH, MGN, GREATEST(CASH, 0) AS ACA FROM"
                " (SELECT WDATE, CODE, SUM(NVL(CASH, 0)) AS CASH, SUM(NVL(NONCASH, 0)) AS NONCASH, SUM(NVL(TOTAL_MARGIN, 0)) AS MGN"
                " FROM SYSADM.EN_NMASS_COMM WHERE WDATE = :D GROUP BY WDATE, CODE) G) X");
            // Each segment row meets its client's other segment rows once: the releasable cash of
            // those before it (by margin, then name) and whether one has a greater margin.
            const QString handSegments = QStringLiteral(
                "INSERT INTO SYSADM.EN_COMM_COLREP_ALLO (WDATE, CODE, SEGMENT, CASH, NONCASH, TOTAL_MARGIN, CASH_SEC, OPTLOSS,"
                " ACTUAL_CASH_ALLOCATED, COL_REP)"
                " SELECT WDATE, CODE, SEGMENT, CASH, NONCASH, MGN, 0, 0, GREATEST(CASH, 0),"
                " CASE WHEN TOT <= 0 THEN CASE WHEN ABOVE = 0 THEN TOT ELSE 0 END"
                " ELSE GREATEST(LEAST(GREATEST(LEAST(CASH + NONCASH - MGN, GREATEST(CASH, 0)), 0), TOT - BEFORE), 0) END"
                " FROM (SELECT N.WDATE, N.CODE, N.SEGMENT, NVL(N.CASH, 0) AS CASH, NVL(N.NONCASH, 0) AS NONCASH,"
                " NVL(N.TOTAL_MARGIN, 0) AS MGN, C.COL_REP AS TOT,"
                " SUM(CASE WHEN NVL(O.TOTAL_MARGIN, 0) < NVL(N.TOTAL_MARGIN, 0)"
                " OR (NVL(O.TOTAL_MARGIN, 0) = NVL(N.TOTAL_MARGIN, 0) AND O.SEGMENT < N.SEGMENT)"
                " THEN GREATEST(LEAST(NVL(O.CASH, 0) + NVL(O.NONCASH, 0) - NVL(O.TOTAL_MARGIN, 0), GREATEST(NVL(O.CASH, 0), 0)), 0)"
                " ELSE 0 END) AS BEFORE,"
                " SUM(CASE WHEN NVL(O.TOTAL_MARGIN, 0) > NVL(N.TOTAL_MARGIN, 0)"
                " OR (NVL(O.TOTAL_MARGIN, 0) = NVL(N.TOTAL_MARGIN, 0) AND O.SEGMENT < N.SEGMENT) THEN 1 ELSE 0 END) AS ABOVE"
                " FROM SYSADM.EN_NMASS_COMM N JOIN SYSADM.EN_NMASS_COMM O ON O.WDATE = N.WDATE AND O.CODE = N.CODE"
                " JOIN SYSADM.EN_COMM_COLREP C ON C.WDATE = N.WDATE AND C.CODE = N.CODE WHERE N.WDATE = :D"
                " GROUP BY N.WDATE, N.CODE, N.SEGMENT, N.CASH, N.NONCASH, N.TOTAL_MARGIN, C.COL_REP) S");
            const QString check = QStringLiteral("SELECT COUNT(*), ROUND(SUM(COL_REP), 2), ROUND(SUM(NETMARGIN), 2)"
                                                 " FROM SYSADM.EN_COMM_COLREP WHERE WDATE = :D");
            const QString checkSegments = QStringLiteral(
                "SELECT COUNT(*), ROUND(SUM(COL_REP), 2), ROUND(SUM(ABS(COL_REP)), 2), ROUND(SUM(ACTUAL_CASH_ALLOCATED), 2)"
                " FROM SYSADM.EN_COMM_COLREP_ALLO WHERE WDATE = :D");
            const auto totals = [&] {
                const Row r = *con.first(check, day);
                const Row a = *con.first(checkSegments, day);
                return QStringLiteral("%1/%2/%3/%4/%5/%6/%7")
                    .arg(r.i64(0))
                    .arg(r.num(1), 0, 'f', 2)
                    .arg(r.num(2), 0, 'f', 2)
                    .arg(a.i64(0))
                    .arg(a.num(1), 0, 'f', 2)
                    .arg(a.num(2), 0, 'f', 2)
                    .arg(a.num(3), 0, 'f', 2);
            };

            const auto byHand = [&] {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.EN_COMM_COLREP WHERE WDATE = :D"), day);
                con.exec(QStringLiteral("DELETE FROM SYSADM.EN_COMM_COLREP_ALLO WHERE WDATE = :D"), day);
                con.exec(hand, day);
                con.exec(handSegments, day);
                tx.commit();
            };
            // Each timed run replaces the rows the other left, as a second Calc of the day does.
            byHand();
            std::vector<double> ours, mine;
            QString oursTotals, handTotals;
            for (int r = 0; r < opts.runs(p); ++r) {
                mine.push_back(seconds(byHand));
                handTotals = totals();
                ours.push_back(seconds([&] {
                    if (!mcx::calcCommCollateral(session, date)) throw DbError(QStringLiteral("the Calc found no imported row"));
                }));
                oursTotals = totals();
            }
            const qint64 segments = con.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.EN_COMM_COLREP_ALLO WHERE WDATE = :D"), day)
                                        .toLongLong();
            clear();
            if (oursTotals != handTotals)
                throw DbError(QStringLiteral("the Calc and the statement disagree: %1 against %2").arg(oursTotals, handTotals));
            const double ratio = median(ours) / std::max(median(mine), 1e-6);
            out(QStringLiteral("MCX collateral Calc %1 s (%2 clients, %3 segment rows), hand-written INSERT ... SELECT of the"
                               " client and segment positions %4 s, ratio %5 (target 2)")
                    .arg(median(ours), 0, 'f', 3)
                    .arg(oursTotals.section(QLatin1Char('/'), 0, 0))
                    .arg(segments)
                    .arg(median(mine), 0, 'f', 3)
                    .arg(ratio, 0, 'f', 2));
            if (opts.limit(p) > 0 && ratio > opts.limit(p)) {
                out(QStringLiteral("The Calc took more than %1 times the statement.").arg(opts.limit(p)));
                return 1;
            }
            return 0;
        });
}
