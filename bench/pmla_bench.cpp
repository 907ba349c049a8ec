// bench_pmla: times the PMLA lists over a day on which every client of the demo firm traded
// two scrips, as ratios to one hand-written statement each: Report1 (the clients' share of
// the market quantity, VOL% given) and Report2 (each client's turnover of the period).
//
//   bench_pmla (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//              [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
//
// The day is a year after the last ledger date, so its trades and rates are the benchmark's own.
#include "DemoSource.h"
#include "platform/db/Ddl.h"
#include "statements/pmla/Pmla.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

// Rows and the sum of one numeric column of a result.
std::pair<qint64, double> digest(Result r, const QString& column)
{
    qint64 n = 0;
    double sum = 0;
    while (r.next()) {
        ++n;
        sum += r.row().num(r.row().indexOf(column));
    }
    return {n, sum};
}

}  // namespace

int main(int argc, char** argv)
{
    return runDemoBench(
        argc, argv, QStringLiteral("Times the PMLA lists against one hand-written statement each."), {},
        [](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate date = demoAsOn(*db, p, opts.demo).addYears(1);
            DemoSession demo(ci);
            Session& session = demo.session;
            Db& con = session.db();
            const Binds day{{QStringLiteral("D"), date}};
            const auto clear = [&] {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.TRNMAST WHERE TRN_DATE = :D"), day);
                con.exec(QStringLiteral("DELETE FROM SYSADM.RATEFILE WHERE RDATE = :D"), day);
                tx.commit();
            };
            clear();
            qint64 trades = 0;
            {
                Transaction tx(con);
                const QString scrips = QStringLiteral("(SELECT SH_CODE FROM SYSADM.SHAREMST ORDER BY SH_CODE LIMIT 2)");
                trades = con.exec(QStringLiteral("INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_DATE, TRN_SCRIP, TRN_QTY, TRN_MKTRATE,"
                                                 " TRN_DELVSETTNO) SELECT P.PAR_CODE, :D, S.SH_CODE, 10 + MOD(LENGTH(P.PAR_CODE) * 13, 500),"
                                                 " 100, 'NBNCH' FROM SYSADM.PARTYMST P CROSS JOIN %1 S"
                                                 " WHERE P.GROUPLEVEL1 = 'Sundry Debtors/Creditors'")
                                      .arg(scrips),
                                  day);
                con.exec(QStringLiteral("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RDATE, CLOS, TRADES, NET_TRDQTY) SELECT SH_CODE, :D,"
                                        " 100, 50000, 40000 FROM %1 X").arg(scrips),
                         day);
                tx.commit();
            }
            ddl::analyze(con, QStringLiteral("SYSADM"), QStringLiteral("TRNMAST"));
            out(QStringLiteral("%1: PMLA lists of %2 trades on %3").arg(engineName(ci.engine)).arg(trades).arg(date.toString(Qt::ISODate)));
            statements::pmla::ReportOptions o{QStringLiteral("ALLCAP"), date, date, QStringLiteral("0.1"), {}};

            const QString hand1 = QStringLiteral(
                "WITH T AS (SELECT TRN_DATE, TRN_CLIENTCD, TRN_SCRIP, SUM(TRN_QTY) AS Q FROM SYSADM.TRNMAST"
                " WHERE TRN_DATE BETWEEN :F AND :T GROUP BY TRN_DATE, TRN_CLIENTCD, TRN_SCRIP)"
                " SELECT T.TRN_DATE, T.TRN_CLIENTCD, P.ITAXNO, P.MOBILENOS, P.EMAILNO, P.DPACCOUNTNO, P.BANKACNO1, P.BANKNAME1,"
                " T.TRN_SCRIP, S.SH_NAME, S.ISINCODE, P.GROSS_INCOME, P.GROSS_INCOMEDATE, P.MIN_INCOME, P.MAX_INCOME, P.NET_WORTH,"
                " P.NET_WORTHDATE, T.Q AS TRN_QTY, NVL(R.TRADES, C.NO_OF_SHRS) AS SHR,"
                " ROUND(ABS(T.Q * 100.0 / NULLIF(NVL(R.TRADES, C.NO_OF_SHRS), 0)), 4) AS TRADE_PER"
                " FROM T JOIN SYSADM.SHAREMST S ON S.SH_CODE = T.TRN_SCRIP JOIN SYSADM.PARTYMST P ON P.PAR_CODE = T.TRN_CLIENTCD"
                " LEFT JOIN SYSADM.RATEFILE R ON R.RATE_CODE = T.TRN_SCRIP AND R.RDATE = T.TRN_DATE"
                " LEFT JOIN SYSADM.CLGRATE C ON C.CLG_SCRIPCD = T.TRN_SCRIP AND C.CDATE = T.TRN_DATE"
                " WHERE ROUND(ABS(T.Q * 100.0 / NULLIF(NVL(R.TRADES, C.NO_OF_SHRS), 0)), 4) >= :V");
            const QString hand2 = QStringLiteral(
                "SELECT P.PAR_CODE, P.ITAXNO, P.MOBILENOS, P.EMAILNO, P.DPACCOUNTNO, P.BANKACNO1, P.BANKNAME1, P.INTRODATE,"
                " P.UCCEXPDATE, P.ACSTATUS, P.GROSS_INCOME, P.GROSS_INCOMEDATE, P.MIN_INCOME, P.MAX_INCOME, P.NET_WORTH,"
                " P.NET_WORTHDATE, U.TURN FROM (SELECT CODE, SUM(V) AS TURN FROM ("
                " SELECT CLIENTCODE AS CODE, ABS(TRN_QTY) * TRADEPRICE * NVL(FMULTIPLIER, 1) AS V FROM SYSADM.FOTRNMAST"
                " WHERE TRADE_DATE BETWEEN :F AND :T AND TRADESTATUS = '11' AND CLIENTCODE NOT IN ('CNSE', 'CBSE')"
                " AND CLIENTCODE NOT IN (SELECT FOCMID FROM SYSADM.PARA WHERE FOCMID IS NOT NULL)"
                " UNION ALL SELECT TRN_CLIENTCD, ABS(TRN_QTY) * TRN_MKTRATE FROM SYSADM.TRNMAST WHERE TRN_DATE BETWEEN :F AND :T"
                " AND TRN_CLIENTCD NOT IN ('CNSE', 'CBSE') AND TRN_CLIENTCD NOT IN (SELECT ACCODE FROM SYSADM.STNMAST WHERE ACCODE IS NOT NULL)) X"
                " GROUP BY CODE) U JOIN SYSADM.PARTYMST P ON P.PAR_CODE = U.CODE ORDER BY P.PAR_CODE");
            const Binds b1{{QStringLiteral("F"), date}, {QStringLiteral("T"), date}, {QStringLiteral("V"), 0.1}};
            const Binds b2{{QStringLiteral("F"), date}, {QStringLiteral("T"), date}};

            // Ours and the statement agree before anything is timed.
            const auto ours1 = digest(statements::pmla::report1(session, o), QStringLiteral("TRADE_PER"));
            const auto mine1 = digest(con.query(hand1, b1), QStringLiteral("TRADE_PER"));
            const auto ours2 = digest(statements::pmla::report2(session, o), QStringLiteral("TURN"));
            const auto mine2 = digest(con.query(hand2, b2), QStringLiteral("TURN"));
            out(QStringLiteral("Report1 %1 rows (sum %2), statement %3 rows (sum %4); Report2 %5 rows (sum %6), statement %7 rows (sum %8)")
                    .arg(ours1.first).arg(ours1.second, 0, 'f', 4).arg(mine1.first).arg(mine1.second, 0, 'f', 4)
                    .arg(ours2.first).arg(ours2.second, 0, 'f', 2).arg(mine2.first).arg(mine2.second, 0, 'f', 2));
            const auto same = [](const std::pair<qint64, double>& a, const std::pair<qint64, double>& b) {
                return a.first == b.first && std::abs(a.second - b.second) < 0.01;
            };
            if (ours1.first == 0 || !same(ours1, mine1) || !same(ours2, mine2)) {
                clear();
                throw DbError(QStringLiteral("the lists and the statements disagree"));
            }
            const double target = opts.limit(p) > 0 ? opts.limit(p) : 1.5;
            out(QStringLiteral("  yardstick: one hand-written statement of the clients' share of the market quantity"));
            bool ok = compareToYardstick("Report1", target, opts.runs(p), [&] { readRows(statements::pmla::report1(session, o)); }, [] {},
                                         [&] { readRows(con.query(hand1, b1)); });
            out(QStringLiteral("  yardstick: one hand-written statement of each client's turnover of the period"));
            ok = compareToYardstick("Report2", target, opts.runs(p), [&] { readRows(statements::pmla::report2(session, o)); }, [] {},
                                    [&] { readRows(con.query(hand2, b2)); }) && ok;
            clear();
            return ok || opts.limit(p) <= 0 ? 0 : 1;
        });
}
