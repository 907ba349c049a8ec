// bench_zarvo_deposit: times the deposit file's Show for every client of the demo firm
// against one hand-written statement of its seven columns, and the deposit mail run for R
// recipients against one Show (each recipient's file written and mailed to an SMTP sink on
// this machine). Targets: Show <= 2x the statement; the mail run <= (1 + 0.05 R)x one Show.
//
//   bench_zarvo_deposit (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                       [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--recipients 20]
//
// The securities file of the day is the benchmark's own: one row per sundry client with a
// short name, written before the runs and removed after them.
#include <cmath>

#include "DemoSource.h"
#include "firms/zarvo/deposit/DepositFiles.h"
#include "firms/zarvo/deposit/DepositMail.h"
#include "platform/db/Ddl.h"
#include "platform/io/SmtpSink.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    const QCommandLineOption recipients{QStringLiteral("recipients"), QStringLiteral("Recipients of the mail run."), QStringLiteral("R"),
                                        QStringLiteral("20")};
    return runDemoBench(
        argc, argv, QStringLiteral("Times the deposit file Show and its mail run against one hand-written statement."), {recipients},
        [&](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate date = demoAsOn(*db, p, opts.demo), next = date.addDays(1);
            DemoSession demo(ci);
            demo.settings.setValue(QStringLiteral("Paths/ProgramFolder"), demo.dir.filePath(QStringLiteral("program")));
            Session& session = demo.session;
            Db& con = session.db();
            ensureTable(session, zarvo::deposit::kSecFile);
            ensureTable(session, zarvo::deposit::kDepPosEmail);
            const Binds day{{QStringLiteral("D"), date}, {QStringLiteral("N"), next}};
            const auto clear = [&] {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.SEC_FILE WHERE WDATE = :D AND TMID = 'BNCH'"), {{QStringLiteral("D"), date}});
                con.exec(QStringLiteral("DELETE FROM SYSADM.DEP_POS_EMAIL WHERE EMAILID LIKE '%@bench.test'"));
                tx.commit();
            };
            clear();
            qint64 secRows = 0;
            {
                Transaction tx(con);
                secRows = con.exec(QStringLiteral("INSERT INTO SYSADM.SEC_FILE (TMID, CODE, ISIN, VALUE, INSTR, WDATE)"
                                                  " SELECT 'BNCH', SHORTNM, 'INE000000001', 1000 + MOD(LENGTH(PAR_CODE) * 37, 900),"
                                                  " CASE WHEN MOD(LENGTH(PAR_CODE), 3) = 0 THEN 'CMF' ELSE 'EQ' END, :D"
                                                  " FROM SYSADM.PARTYMST WHERE SHORTNM IS NOT NULL AND GROUPCODE LIKE 'Sun%'"
                                                  " AND LENGTH(SHORTNM) <= 15"),
                                   {{QStringLiteral("D"), date}});
                tx.commit();
            }
            ddl::analyze(con, QStringLiteral("SYSADM"), QStringLiteral("SEC_FILE"));
            out(QStringLiteral("%1: deposit file of %2 with %3 securities rows").arg(engineName(ci.engine)).arg(date.toString(Qt::ISODate)).arg(secRows));

            const QString net = QStringLiteral("NVL(CREDIT, 0) - NVL(DEBIT, 0)");
            const QString hand =
                QStringLiteral(
                    "WITH V AS ("
                    " SELECT PARTY_CD AS CL, LEAST(SUM(CASE WHEN WDATE <= :N THEN %1 ELSE 0 END), SUM(%1)) AS CASHV, 0 AS SECV, 0 AS COLL,"
                    " 0 AS NCOLL FROM SYSADM.PARTYTRN WHERE SCRIPCD IS NULL OR SCRIPCD NOT IN ('F&OMT', 'F&OMAR', 'CDSMAR')"
                    " GROUP BY PARTY_CD, NVL(SEGMENT, 'NFO')"
                    " UNION ALL SELECT P.PAR_CODE, SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)), 0, 0, 0 FROM SYSADM.PARTYMST P"
                    " JOIN SYSADM.PARTYTRN T ON T.PARTY_CD = P.MARGINACCOUNT AND T.WDATE <= :N GROUP BY P.PAR_CODE, NVL(T.SEGMENT, 'NFO')"
                    " UNION ALL SELECT TRIM(SUBSTR(HEAD, 2, 15)), SUM(CASE WHEN TYPE = 'RELEASE' THEN -FDRAMT ELSE FDRAMT END), 0, 0, 0"
                    " FROM SYSADM.FDR WHERE ENTRYDATE <= :N AND MATUREDATE >= :N GROUP BY TRIM(SUBSTR(HEAD, 2, 15)), SEGMENT"
                    " HAVING SUM(CASE WHEN TYPE = 'RELEASE' THEN -FDRAMT ELSE FDRAMT END) > 0"
                    " UNION ALL SELECT NVL((SELECT MIN(M.PAR_CODE) FROM SYSADM.PARTYMST M WHERE M.SHORTNM = S.CODE), S.CODE), 0, S.VALUE,"
                    " CASE WHEN S.INSTR IN ('CMF', 'GMF', 'GSEC') THEN S.VALUE ELSE 0 END,"
                    " CASE WHEN S.INSTR IN ('CMF', 'GMF', 'GSEC') THEN 0 ELSE S.VALUE END FROM SYSADM.SEC_FILE S WHERE S.WDATE = :D)"
                    " SELECT NVL(P.SHORTNM, P.PAR_CODE) AS CODE, P.PAR_NAME AS NAME, SUM(V.CASHV) AS CASH, SUM(V.COLL) AS CASH_COLLATERAL,"
                    " SUM(V.NCOLL) AS NON_CASH_COLLATERAL, SUM(V.SECV) AS TOTAL_STOCK, SUM(V.CASHV) + SUM(V.SECV) AS DEPOSIT"
                    " FROM V JOIN SYSADM.PARTYMST P ON P.PAR_CODE = V.CL"
                    " WHERE P.GROUPCODE LIKE 'Sun%' AND P.GROUPLEVEL1 LIKE 'Sun%' AND (P.ACSTATUS = 'Enabled' OR P.ACSTATUS IS NULL)"
                    " GROUP BY NVL(P.SHORTNM, P.PAR_CODE), P.PAR_NAME")
                    .arg(net);
            const zarvo::deposit::DepositOptions o{date, next, QStringLiteral("ALL"), false};

            // Ours and the statement agree before anything is timed.
            qint64 handRows = 0;
            double handTotal = 0;
            const auto runHand = [&] {
                handRows = 0;
                handTotal = 0;
                Result rs = con.query(hand, day);
                while (rs.next()) {
                    ++handRows;
                    handTotal += rs.row().num(6);
                }
            };
            std::vector<zarvo::deposit::DepositRow> rows;
            runHand();
            rows = zarvo::deposit::depositRows(session, o, {});
            double ourTotal = 0;
            for (const auto& r : rows) ourTotal += r.deposit;
            if (qint64(rows.size()) != handRows || std::fabs(ourTotal - handTotal) > 0.005 * std::max(1.0, double(handRows)))
                throw DbError(QStringLiteral("the Show gave %1 rows totalling %2, the statement %3 rows totalling %4")
                                  .arg(rows.size())
                                  .arg(ourTotal, 0, 'f', 2)
                                  .arg(handRows)
                                  .arg(handTotal, 0, 'f', 2));

            std::vector<double> ours, mine;
            for (int r = 0; r < opts.runs(p); ++r) {
                mine.push_back(seconds(runHand));
                ours.push_back(seconds([&] { rows = zarvo::deposit::depositRows(session, o, {}); }));
            }
            const double showRatio = median(ours) / std::max(median(mine), 1e-6);
            out(QStringLiteral("deposit Show %1 s (%2 rows), hand-written statement of its seven columns %3 s (%4 rows), ratio"
                               " %5 (target 2)")
                    .arg(median(ours), 0, 'f', 3)
                    .arg(rows.size())
                    .arg(median(mine), 0, 'f', 3)
                    .arg(handRows)
                    .arg(showRatio, 0, 'f', 2));

            // The mail run: R client recipients, mailed to a sink on this machine.
            const int R = std::max(1, p.value(recipients).toInt());
            SmtpSink sink({});
            // The mail settings and the recipients of the data source are put aside for the run.
            const QStringList aside{QStringLiteral("SYSADM.MSGSETUP"), QStringLiteral("SYSADM.DEP_POS_EMAIL")};
            std::vector<std::vector<Row>> kept;
            for (const QString& t : aside) kept.push_back(con.rows(QStringLiteral("SELECT * FROM %1").arg(t)));
            {
                Transaction tx(con);
                for (const QString& t : aside) con.exec(QStringLiteral("DELETE FROM %1").arg(t));
                con.exec(QStringLiteral("INSERT INTO SYSADM.MSGSETUP (SMTPHOST, SMTPPORT, SSL, SENDERADD) VALUES ('127.0.0.1', :P, '0',"
                                        " 'bench@bench.test')"),
                         {{QStringLiteral("P"), qint64(sink.port())}});
                con.exec(QStringLiteral("INSERT INTO SYSADM.DEP_POS_EMAIL (CODE, EMAILID, CODETYPE) SELECT PAR_CODE,"
                                        " CONCAT(LOWER(PAR_CODE), '@bench.test'), 'C' FROM SYSADM.PARTYMST WHERE GROUPCODE LIKE 'Sun%'"
                                        " ORDER BY PAR_CODE LIMIT %1")
                             .arg(R));
                tx.commit();
            }
            zarvo::deposit::DepositMailRun run;
            run.options = o;
            run.dateText = date.toString(QStringLiteral("dd-MM-yyyy"));
            std::vector<double> mails;
            for (int r = 0; r < opts.runs(p); ++r) mails.push_back(seconds([&] { zarvo::deposit::mailDepositFiles(session, run); }));
            const size_t received = sink.messages().size();
            {
                Transaction tx(con);
                for (qsizetype t = 0; t < aside.size(); ++t) {
                    con.exec(QStringLiteral("DELETE FROM %1").arg(aside[t]));
                    for (const Row& k : kept[size_t(t)]) {
                        QStringList names, marks;
                        QVariantList values;
                        for (int i = 0; i < k.size(); ++i) {
                            names << k.columns()[i].toUpper();
                            marks << QStringLiteral("?");
                            values << k.value(i);
                        }
                        con.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(aside[t], names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                 values);
                    }
                }
                tx.commit();
            }
            clear();
            if (received != size_t(R) * size_t(opts.runs(p)))
                throw DbError(QStringLiteral("the sink received %1 mails, not %2").arg(received).arg(R * opts.runs(p)));
            const double mailRatio = median(mails) / std::max(median(ours), 1e-6);
            const double mailTarget = 1 + 0.05 * R;
            out(QStringLiteral("mail run %1 s (%2 recipients), one Show %3 s, ratio %4 (target %5)")
                    .arg(median(mails), 0, 'f', 3)
                    .arg(R)
                    .arg(median(ours), 0, 'f', 3)
                    .arg(mailRatio, 0, 'f', 2)
                    .arg(mailTarget, 0, 'f', 2));
            if (opts.limit(p) > 0 && showRatio > opts.limit(p)) {
                out(QStringLiteral("The Show took more than %1 times the statement.").arg(opts.limit(p)));
                return 1;
            }
            return 0;
        });
}
