// bench_clearing_report: times the clearing report's Calc of a day (ledger balances up to the
// day, the day's margins, collateral, option values and bills of every client) and prints it
// as a ratio to one hand-written INSERT ... SELECT grouping the five sources, measured in the
// same run on the demo firm.
//
//   bench_clearing_report (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                         [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
//
// The day is the last ledger date; its collateral and option-value rows are the benchmark's
// own (one of each per client of the group) and are removed afterwards.
#include "DemoSource.h"
#include "exchange_files/clearing/ClearingReport.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    return runDemoBench(
        argc, argv, QStringLiteral("Times the clearing report's Calc of a day against one hand-written grouping insert."), {},
        [](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate date = demoAsOn(*db, p, opts.demo);
            DemoSession demo(ci);
            Session& session = demo.session;
            Db& con = session.db();
            const Binds day{{QStringLiteral("D"), date}};
            // A data source made before the statement's columns existed gets them.
            Catalog cat(con);
            for (const auto& [table, column] : {std::pair{"FOMARGIN", "DELVMGN"}, std::pair{"FOBILL", "GROSSAMT"}})
                if (!cat.columnExists(QStringLiteral("SYSADM"), QLatin1String(table), QLatin1String(column)))
                    ddl::addColumn(con, QStringLiteral("SYSADM"), QLatin1String(table), QLatin1String(column), QStringLiteral("NUMBER(15,2)"));
            clearing::ensureScreenTables(session, clearing::Segment::FO);
            ensureTable(con, QStringLiteral("SYSADM"), clearing::kEnClearing);
            const auto clear = [&](bool inputs) {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.EN_CLEARING WHERE WDATE = :D"), day);
                if (inputs) {
                    con.exec(QStringLiteral("DELETE FROM SYSADM.EN_GSEC WHERE WDATE = :D"), day);
                    con.exec(QStringLiteral("DELETE FROM SYSADM.EN_OPVAL WHERE WDATE = :D"), day);
                }
                tx.commit();
            };
            clear(true);
            qint64 clients = 0;
            {
                Transaction tx(con);
                const QString group = QStringLiteral(" FROM SYSADM.PARTYMST WHERE GROUPCODE = 'Sundry Debtors/Creditors'");
                clients = con.exec(QStringLiteral("INSERT INTO SYSADM.EN_GSEC (WDATE, CODE, ACTUALCODE, INSTR, FINAL_VAL)"
                                                  " SELECT :D, PAR_CODE, PAR_CODE, CASE WHEN MOD(LENGTH(PAR_CODE), 2) = 0"
                                                  " THEN 'GSEC' ELSE 'MF' END, 1000 + MOD(LENGTH(PAR_CODE) * 37, 900)") + group,
                                   day);
                con.exec(QStringLiteral("INSERT INTO SYSADM.EN_OPVAL (WDATE, CODE, CASH)"
                                        " SELECT :D, PAR_CODE, MOD(LENGTH(PAR_CODE) * 53, 700) - 350") + group,
                         day);
                tx.commit();
            }
            ddl::analyze(con, QStringLiteral("SYSADM"), QStringLiteral("EN_GSEC"));
            ddl::analyze(con, QStringLiteral("SYSADM"), QStringLiteral("EN_OPVAL"));
            const QString dateText = date.toString(QStringLiteral("dd-MM-yyyy"));
            out(QStringLiteral("%1: clearing report Calc of %2 clients on %3")
                    .arg(engineName(ci.engine))
                    .arg(clients)
                    .arg(date.toString(Qt::ISODate)));

            // Sums and tests to the paisa, as the Calc's: SQLite's float sums leave a balance that
            // is zero to the paisa a little off zero.
            const QString hand = QStringLiteral(
                "INSERT INTO SYSADM.EN_CLEARING (WDATE, CLIENTCD, PAR_NAME, EXCH, BAL, GSEC, MF, GROSS, TAX, NET_MTM, INIT, EXPO,"
                " CRYST, DELV, OPVAL, FREE_NET)"
                " SELECT :D, X.CODE, P.PAR_NAME, X.EXCH, ROUND(SUM(X.BAL), 2), ROUND(SUM(X.GSEC), 2), ROUND(SUM(X.MF), 2),"
                " ROUND(SUM(X.GROSS), 2), ROUND(SUM(X.TAX), 2), ROUND(SUM(X.GROSS - X.TAX), 2), ROUND(SUM(X.INIT), 2),"
                " ROUND(SUM(X.EXPO), 2), ROUND(SUM(X.CRYST), 2), ROUND(SUM(X.DELV), 2), ROUND(SUM(X.OPVAL), 2),"
                " ROUND(SUM(X.BAL + X.GSEC + X.MF + X.GROSS - X.TAX - X.INIT - X.EXPO - X.DELV - X.OPVAL), 2)"
                " FROM (SELECT PARTY_CD AS CODE, 'NFO' AS EXCH, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) AS BAL, 0 AS GSEC, 0 AS MF,"
                " 0 AS GROSS, 0 AS TAX, 0 AS INIT, 0 AS EXPO, 0 AS CRYST, 0 AS DELV, 0 AS OPVAL FROM SYSADM.PARTYTRN"
                " WHERE WDATE <= :D AND (TRN_TYPE IS NULL OR TRN_TYPE <> 'M') GROUP BY PARTY_CD"
                " HAVING ROUND(SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)), 2) <> 0"
                " UNION ALL SELECT CLIENTCD, EXCHANGE, 0, 0, 0, 0, 0, NVL(INITMARGIN, 0), NVL(MTMVALUE, 0), NVL(MTMLOSS, 0),"
                " NVL(DELVMGN, 0), 0 FROM SYSADM.FOMARGIN WHERE WDATE = :D"
                " UNION ALL SELECT CODE, 'NFO', 0, CASE WHEN INSTR = 'GSEC' THEN NVL(FINAL_VAL, 0) ELSE 0 END,"
                " CASE WHEN INSTR = 'MF' THEN NVL(FINAL_VAL, 0) ELSE 0 END, 0, 0, 0, 0, 0, 0, 0 FROM SYSADM.EN_GSEC WHERE WDATE = :D"
                " UNION ALL SELECT CODE, 'NFO', 0, 0, 0, 0, 0, 0, 0, 0, 0, NVL(CASH, 0) FROM SYSADM.EN_OPVAL WHERE WDATE = :D"
                " UNION ALL SELECT CLIENTID, EXCHANGE, 0, 0, 0, NVL(GROSSAMT, 0), NVL(GROSSAMT, 0) - NVL(NETAMT, 0), 0, 0, 0, 0, 0"
                " FROM SYSADM.FOBILL WHERE BDATE = :D) X"
                " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = X.CODE AND P.GROUPCODE = 'Sundry Debtors/Creditors'"
                " GROUP BY X.CODE, P.PAR_NAME, X.EXCH"
                " HAVING ROUND(SUM(X.INIT + X.EXPO + X.CRYST + X.DELV) + ABS(SUM(X.GROSS)) + ABS(SUM(X.BAL)), 2) <> 0");
            const QString check = QStringLiteral("SELECT COUNT(*), ROUND(SUM(FREE_NET), 2) FROM SYSADM.EN_CLEARING WHERE WDATE = :D");

            // Ours and the statement store the same rows before either is timed.
            qint64 rows = 0, handRows = 0;
            {
                Transaction tx(con);
                handRows = con.exec(hand, day);
                tx.commit();
            }
            const Row want = *con.first(check, day);
            clear(false);
            clearing::showdata_bal(session, clearing::Segment::FO, dateText, &rows);
            const Row got = *con.first(check, day);
            if (rows == 0 || got.text(0) != want.text(0) || got.text(1) != want.text(1))
                throw DbError(QStringLiteral("Calc stored %1 rows (closing %2), the statement %3 (closing %4)")
                                  .arg(got.text(0), got.text(1), want.text(0), want.text(1)));

            std::vector<double> ours, mine;
            for (int r = 0; r < opts.runs(p); ++r) {
                clear(false);
                mine.push_back(seconds([&] {
                    Transaction tx(con);
                    handRows = con.exec(hand, day);
                    tx.commit();
                }));
                clear(false);
                ours.push_back(seconds([&] { clearing::showdata_bal(session, clearing::Segment::FO, dateText, &rows); }));
            }
            clear(true);
            const double ratio = median(ours) / std::max(median(mine), 1e-6);
            out(QStringLiteral("clearing Calc %1 s (%2 rows), hand-written INSERT ... SELECT grouping the five sources %3 s"
                               " (%4 rows), ratio %5")
                    .arg(median(ours), 0, 'f', 3)
                    .arg(rows)
                    .arg(median(mine), 0, 'f', 3)
                    .arg(handRows)
                    .arg(ratio, 0, 'f', 2));
            if (opts.limit(p) > 0 && ratio > opts.limit(p)) {
                out(QStringLiteral("The Calc took more than %1 times the statement.").arg(opts.limit(p)));
                return 1;
            }
            return 0;
        });
}
