// bench_stamp_duty: times the stamp duty posting of a day on which every client of the demo
// firm traded and prints it as a ratio to one hand-written INSERT ... SELECT of the same pairs
// (turnover, the four-level rate and cap lookup, two rows per client), measured in the same
// run on the demo firm.
//
//   bench_stamp_duty (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                    [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
//
// The day is a year after the last ledger date, so its trades are the benchmark's own.
#include "DemoSource.h"
#include "platform/db/Ddl.h"
#include "postings/stamp_duty/StampDutyPosting.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    return runDemoBench(
        argc, argv, QStringLiteral("Times the stamp duty posting of a day against one hand-written insert."), {},
        [](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate date = demoAsOn(*db, p, opts.demo).addYears(1);
            DemoSession demo(ci);
            Session& session = demo.session;
            Db& con = session.db();
            const Binds day{{QStringLiteral("D"), date}};
            const auto clear = [&](bool trades) {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.PARTYTRN WHERE WDATE = :D"), day);
                if (trades) con.exec(QStringLiteral("DELETE FROM SYSADM.TRNMAST WHERE TRN_DATE = :D"), day);
                tx.commit();
            };
            clear(true);
            qint64 traders = 0;
            {
                Transaction tx(con);
                traders = con.exec(QStringLiteral("INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_DATE, TRN_QTY, TRN_MKTRATE, TRN_SETTNO)"
                                                  " SELECT PAR_CODE, :D, 10 + MOD(LENGTH(PAR_CODE) * 13, 500), 100, 'BNCH'"
                                                  " FROM SYSADM.PARTYMST WHERE GROUPLEVEL1 = 'Sundry Debtors/Creditors'"),
                                   day);
                tx.commit();
            }
            ddl::analyze(con, QStringLiteral("SYSADM"), QStringLiteral("TRNMAST"));
            // The control account the duty is credited to is an account of the firm.
            if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST WHERE PAR_CODE = 'STAMPCTRL'")).toLongLong() == 0)
                con.exec(QStringLiteral("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('STAMPCTRL', 'STAMP DUTY PAYABLE')"));
            const QString dateText = date.toString(QStringLiteral("dd-MM-yyyy"));
            out(QStringLiteral("%1: stamp duty posting of %2 trading clients on %3")
                    .arg(engineName(ci.engine))
                    .arg(traders)
                    .arg(date.toString(Qt::ISODate)));

            const QString level = QStringLiteral(
                " LEFT JOIN R %1 ON %1.CODETYPE = '%2' AND %1.CLIENTCD = %3");
            const QString hand =
                QStringLiteral(
                    "INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, TR_DATE, NARR, DEBIT, CREDIT, BILLNO, TRN_TYPE,"
                    " TRN_FLAG, CONTROLNO, SETTNO, SEGMENT, ETAX_CLIENT)"
                    " WITH R AS (SELECT CODETYPE, CLIENTCD, TAXPER, MAX_TAX FROM SYSADM.TAXMASTER WHERE TAXTYPE = 'STAMPDUTY'"
                    " AND DATEFROM <= :D AND DATETO >= :D AND (EXCHANGE = 'NSE' OR EXCHANGE IS NULL)),"
                    " U AS (SELECT CODE, SUM(V) AS TURN FROM (SELECT TRN_CLIENTCD AS CODE, ABS(TRN_QTY) * TRN_MKTRATE AS V"
                    " FROM SYSADM.TRNMAST WHERE TRN_DATE = :D UNION ALL SELECT CLIENTCODE, ABS(TRN_QTY) * TRADEPRICE"
                    " FROM SYSADM.FOTRNMAST WHERE TRADE_DATE = :D AND TRADESTATUS NOT IN ('BF', 'CF') UNION ALL"
                    " SELECT CLIENTCODE, ABS(TRN_QTY) * TRADEPRICE FROM SYSADM.CUTRNMAST WHERE TRADE_DATE = :D"
                    " AND TRADESTATUS NOT IN ('BF', 'CF')) X GROUP BY CODE),"
                    " S AS (SELECT U.CODE, LEAST(ROUND(U.TURN * COALESCE(L1.TAXPER, L2.TAXPER, L3.TAXPER, L4.TAXPER, 0) / 100, 2),"
                    " COALESCE(L1.MAX_TAX, L2.MAX_TAX, L3.MAX_TAX, L4.MAX_TAX, 0)) AS AMT, ROW_NUMBER() OVER (ORDER BY U.CODE) AS RN"
                    " FROM U JOIN SYSADM.PARTYMST P ON P.PAR_CODE = U.CODE%1%2%3%4)"
                    " SELECT CASE WHEN L.LEG = 1 THEN S.CODE ELSE 'STAMPCTRL' END, :D, :D, :D,"
                    " CASE WHEN L.LEG = 1 THEN 'Stampduty Posting' ELSE 'StampDuty Posting' END,"
                    " CASE WHEN L.LEG = 1 THEN S.AMT ELSE 0 END, CASE WHEN L.LEG = 2 THEN S.AMT ELSE 0 END,"
                    " CONCAT('STAMP/', S.CODE), 'N', 'N', S.RN, 'N', 'NSE', CASE WHEN L.LEG = 2 THEN S.CODE END"
                    " FROM S CROSS JOIN (SELECT 1 AS LEG UNION ALL SELECT 2) L")
                    .arg(level.arg(QStringLiteral("L1"), QStringLiteral("CLIENT"), QStringLiteral("U.CODE")),
                         level.arg(QStringLiteral("L2"), QStringLiteral("BRANCH"), QStringLiteral("NVL(P.BRANCHIND, 'HO')")),
                         level.arg(QStringLiteral("L3"), QStringLiteral("STATE"), QStringLiteral("NVL(P.STATECODE, 'DEF')")),
                         level.arg(QStringLiteral("L4"), QStringLiteral("CLIENT"), QStringLiteral("'ZZZZZZ'")));

            std::vector<double> ours, mine;
            qint64 pairs = 0, handRows = 0;
            for (int r = 0; r < opts.runs(p); ++r) {
                clear(false);
                mine.push_back(seconds([&] {
                    Transaction tx(con);
                    handRows = con.exec(hand, day);
                    tx.commit();
                }));
                clear(false);
                ours.push_back(seconds([&] { stamp::postStampDuty(session, {dateText, QStringLiteral("STAMPCTRL")}, &pairs); }));
            }
            clear(true);
            if (pairs == 0) throw DbError(QStringLiteral("the posting wrote no pair"));
            const double ratio = median(ours) / std::max(median(mine), 1e-6);
            out(QStringLiteral("stamp posting %1 s (%2 pairs), hand-written INSERT ... SELECT of the pairs %3 s (%4 rows),"
                               " ratio %5")
                    .arg(median(ours), 0, 'f', 3)
                    .arg(pairs)
                    .arg(median(mine), 0, 'f', 3)
                    .arg(handRows)
                    .arg(ratio, 0, 'f', 2));
            if (opts.limit(p) > 0 && ratio > opts.limit(p)) {
                out(QStringLiteral("The posting took more than %1 times the statement.").arg(opts.limit(p)));
                return 1;
            }
            return 0;
        });
}
