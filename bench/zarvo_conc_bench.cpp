// bench_zarvo_conc: times two Zarvo runs on the demo firm, each as a ratio to its yardstick
// measured in the same run (target 2 for both):
// - the CONC client-level import of a workbook of --conc-rows rows (read, clients resolved,
//   the date's rows replaced) against reading the same workbook and one BulkInsert of its rows;
// - the weekly crystallization of the last week (bills beside the segment balances of their
//   posting dates) against one GROUP BY PARTY_CD over the three ledgers.
//
//   bench_zarvo_conc (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                    [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--conc-rows 100000] [--max-ratio R]
//
// The import's day is a year after the last ledger date, so its rows are the benchmark's own.
#include <QDir>

#include "DemoSource.h"
#include "firms/zarvo/conc/ConcMargin.h"
#include "firms/zarvo/reports/Crystallization.h"
#include "platform/io/WorkbookReader.h"
#include "platform/io/WorkbookWriter.h"
#include "platform/ui/DisplayFormat.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    const QCommandLineOption concRows{QStringLiteral("conc-rows"), QStringLiteral("Rows of the CONC workbook."), QStringLiteral("N"),
                                      QStringLiteral("100000")};
    return runDemoBench(
        argc, argv, QStringLiteral("Times the CONC import and the weekly crystallization against their yardsticks."), {concRows},
        [&](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate asOn = demoAsOn(*db, p, opts.demo);
            const QDate date = asOn.addYears(1), yard = date.addDays(1);
            DemoSession demo(ci);
            Session& session = demo.session;
            Db& con = session.db();
            zarvo::conc::ensureConcTables(session);
            const auto clear = [&] {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.FOMARGIN_CONC WHERE WDATE IN (:D, :Y)"),
                         {{QStringLiteral("D"), date}, {QStringLiteral("Y"), yard}});
                tx.commit();
            };
            clear();

            // The workbook: the clients' codes in turn, a margin in crores in column 13.
            QStringList codes;
            for (const Row& r : con.rows(QStringLiteral("SELECT PAR_CODE FROM SYSADM.PARTYMST WHERE GROUPLEVEL1 = 'Sundry Debtors/Creditors'"
                                                        " ORDER BY PAR_CODE")))
                codes << r.text(0);
            if (codes.isEmpty()) throw DbError(QStringLiteral("the demo firm has no clients"));
            const int rows = std::max(1, p.value(concRows).toInt());
            const QString path = QDir(demo.dir.path()).filePath(QStringLiteral("MCX_CONC_CLI_%1.xlsx").arg(date.toString(QStringLiteral("ddMMyyyy"))));
            {
                WorkbookWriter w(path);
                w.addSheet(QStringLiteral("Sheet1"));
                QVariantList heading;
                for (int c = 1; c <= 13; ++c) heading << QStringLiteral("COL%1").arg(c);
                w.writeRow(heading, true);
                for (int i = 0; i < rows; ++i)
                    w.writeRow({i + 1, QStringLiteral("CM100"), {}, QStringLiteral("TM%1").arg(1000 + i % 50), codes[i % codes.size()], {},
                                {}, {}, {}, {}, {}, {}, 0.0000001 * (1 + (i * 7919) % 99991)});
                w.close();
            }
            out(QStringLiteral("%1: CONC import of %2 rows for %3 clients on %4")
                    .arg(engineName(ci.engine))
                    .arg(rows)
                    .arg(codes.size())
                    .arg(date.toString(Qt::ISODate)));

            zarvo::conc::ConcImportOptions o;
            o.basis = QStringLiteral("ACTUAL");
            o.date = date;
            o.path = path;
            const auto ours = [&] {
                const zarvo::conc::ConcOutcome r = zarvo::conc::importConc(session, o);
                if (r.rows != rows) throw DbError(QStringLiteral("the import said: ") + r.message);
            };
            const auto yardstick = [&] {
                const SheetCells cells = WorkbookReader(path).sheet(0);
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.FOMARGIN_CONC WHERE WDATE = :Y"), {{QStringLiteral("Y"), yard}});
                auto bulk = con.bulkInsert(QStringLiteral("SYSADM.FOMARGIN_CONC"),
                                           {QStringLiteral("WDATE"), QStringLiteral("EXCHANGE"), QStringLiteral("TMID"), QStringLiteral("ACTUALCODE"),
                                            QStringLiteral("CLIENTCD"), QStringLiteral("MARGIN"), QStringLiteral("FILETYPE")});
                for (int r = 2; r <= cells.lastRow(1); ++r)
                    bulk->add({yard, QStringLiteral("MCX"), cells.text(r, 4), cells.text(r, 5), cells.text(r, 5),
                               roundHalfAway(cells.value(r, 13).toDouble() * 10000000.0, 2), QStringLiteral("CONC_CLI")});
                bulk->finish();
                tx.commit();
            };
            // Both write the same rows before anything is timed.
            ours();
            yardstick();
            const QString sums = QStringLiteral("SELECT COUNT(*), COUNT(CLIENTCD), ROUND(SUM(MARGIN), 2) FROM SYSADM.FOMARGIN_CONC WHERE WDATE = :D");
            const Row a = *con.first(sums, {{QStringLiteral("D"), date}}), b = *con.first(sums, {{QStringLiteral("D"), yard}});
            if (a.text(0) != b.text(0) || a.text(1) != b.text(1) || a.text(2) != b.text(2))
                throw DbError(QStringLiteral("the import and the yardstick differ: %1/%2/%3 against %4/%5/%6")
                                  .arg(a.text(0), a.text(1), a.text(2), b.text(0), b.text(1), b.text(2)));
            out(QStringLiteral("  yardstick: reading the same workbook and one BulkInsert of its rows"));
            bool ok = compareToYardstick("CONC import", 2, opts.runs(p), ours, [] {}, yardstick);
            clear();

            // The crystallization of the last week.
            zarvo::reports::CrystalOptions c;
            c.from = asOn.addDays(-6);
            c.to = asOn;
            std::vector<zarvo::reports::CrystalRow> shown;
            const auto crystal = [&] { shown = zarvo::reports::crystallization(session, c); };
            crystal();
            // Each balance shown is the sum the ledger gives for its segment up to the posting date.
            int checked = 0, withBalance = 0;
            for (const auto& r : shown) {
                if (!r.finBal) continue;
                ++withBalance;
                if (checked >= 20 || (r.exch != QLatin1String("CM") && r.exch != QLatin1String("NFO"))) continue;
                const QString seg = r.exch == QLatin1String("CM") ? QStringLiteral("SEGMENT IN ('NSE', 'BSE')")
                                                                  : QStringLiteral("(SEGMENT IS NULL OR SEGMENT = 'NFO')");
                const double direct = con.scalar(QStringLiteral("SELECT ROUND(SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)), 2) FROM SYSADM.PARTYTRN"
                                                                " WHERE PARTY_CD = :C AND WDATE <= :P AND TRN_TYPE IS NOT NULL AND TRN_TYPE <> 'M' AND %1")
                                                     .arg(seg),
                                                 {{QStringLiteral("C"), r.code}, {QStringLiteral("P"), r.postDate}})
                                          .toDouble();
                if (std::abs(direct - *r.finBal) > 0.005)
                    throw DbError(QStringLiteral("the balance of %1 on %2 is %3, the ledger says %4")
                                      .arg(r.code, r.postDate.toString(Qt::ISODate))
                                      .arg(*r.finBal)
                                      .arg(direct));
                ++checked;
            }
            out(QStringLiteral("crystallization of %1 to %2: %3 bill rows, %4 with a balance, %5 checked against the ledger")
                    .arg(c.from.toString(Qt::ISODate), c.to.toString(Qt::ISODate))
                    .arg(shown.size())
                    .arg(withBalance)
                    .arg(checked));
            const QString read = QStringLiteral("TRN_TYPE IS NOT NULL AND TRN_TYPE <> 'M'");
            const QString group = QStringLiteral(
                "SELECT PARTY_CD, SUM(AMT) FROM (SELECT PARTY_CD, NVL(CREDIT, 0) - NVL(DEBIT, 0) AS AMT FROM SYSADM.PARTYTRN WHERE %1"
                " UNION ALL SELECT PARTY_CD, NVL(CREDIT, 0) - NVL(DEBIT, 0) FROM CURR.PARTYTRN WHERE %1"
                " UNION ALL SELECT PARTY_CD, NVL(CREDIT, 0) - NVL(DEBIT, 0) FROM COMM.PARTYTRN WHERE %1) X GROUP BY PARTY_CD")
                                      .arg(read);
            out(QStringLiteral("  yardstick: one GROUP BY PARTY_CD over the three ledgers"));
            ok = compareToYardstick("weekly crystallization", 2, opts.runs(p), crystal, [] {}, [&] { readRows(con.query(group)); }) && ok;
            if (opts.limit(p) > 0 && !ok) return 1;
            return 0;
        });
}
