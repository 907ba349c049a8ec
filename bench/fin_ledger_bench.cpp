// bench_fin_ledger: times the client financial ledger statement of every account for the last
// week of the demo firm's ledger (the query and its rows read into the report), against the hand-written union of its
// twelve parts streamed to the end (target 1.5), and the milliseconds a page of laying the rows
// out in pages (target 2).
//
//   bench_fin_ledger (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                    [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
#include <QGuiApplication>

#include "DemoSource.h"
#include "firms/qze/ledger/FinLedger.h"
#include "platform/ui/ReportPages.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return runDemoBench<QGuiApplication>(
        argc, argv, QStringLiteral("Times the financial ledger of every account against the hand-written union query."), {},
        [](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate to = demoAsOn(*db, p, opts.demo), from = to.addDays(-6);
            DemoSession demo(ci);
            Session& session = demo.session;
            Db& con = session.db();
            const qze::ledger::FinLedgerOptions options{from, to, {}, {}};

            // The twelve parts written out by hand: openings and period entries of each section.
            struct Part {
                const char* letter;
                const char* account;
                const char* entries;
                const char* label;
            } parts[] = {
                {"A", "PAR_CODE", "(T.SCRIPCD IS NULL OR T.SCRIPCD NOT IN ('F&OMAR', 'F&OMT', 'CDSMAR')) AND ",
                 "DECODE(T.SEGMENT, 'BSE', 'CAPITAL BSE', 'NFO', 'FUTURE NSE', 'BFO', 'FUTURE BSE', 'NSE-SX', 'CURRENCY NSE',"
                 " 'MCX-SX', 'CURRENCY MCX', 'BSE-SX', 'CURRENCY BSE', 'CAPITAL NSE')"},
                {"B", "PAR_CODE", "T.SCRIPCD IN ('F&OMAR', 'F&OMT') AND ", "'FUTURE MARGIN'"},
                {"C", "FOLINKCODE", "", "CONCAT('MARGIN_FNO_', T.SEGMENT)"},
                {"D", "MARGINACCOUNT", "", "CONCAT('BRANCH_BMC_', T.SEGMENT)"},
                {"E", "FODAILYDIFFCODE", "", "CONCAT('MARGIN_CASH_', T.SEGMENT)"},
                {"F", "FODAILYMARGINCODE", "", "'BRANCH_LIMIT_MARGIN'"},
            };
            const char* const client = "NVL(P.BRANCHIND, 'HO'), CONCAT(CONCAT(P.PAR_ADD1, ' '), P.PAR_ADD2),"
                                       " CONCAT(CONCAT(P.PAR_ADD3, ' '), P.PAR_ADD4), P.PHNOS";
            const char* const tail = "P.PAR_NAME, P.ITAXNO, P.CITY, P.STATE, P.PINCODE";
            QStringList union_;
            for (const Part& x : parts) {
                const QString from_ = QStringLiteral(" FROM SYSADM.PARTYTRN T JOIN SYSADM.PARTYMST P ON T.PARTY_CD = P.%1 WHERE %2")
                                          .arg(QLatin1String(x.account), QLatin1String(x.entries));
                union_ << QStringLiteral("SELECT 30, 'x', '%1', %2, :F, 'Opening Bal', NULL, NULL, 'A', P.PAR_CODE,"
                                         " GREATEST(-SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)), 0), GREATEST(SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)), 0),"
                                         " SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)), 'N', %3, %4%5 T.WDATE < :F GROUP BY P.BRANCHIND, P.PAR_ADD1,"
                                         " P.PAR_ADD2, P.PAR_ADD3, P.PAR_ADD4, P.PHNOS, P.PAR_CODE, P.PAR_NAME, P.ITAXNO, P.CITY, P.STATE,"
                                         " P.PINCODE, T.SEGMENT HAVING SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) <> 0")
                              .arg(QLatin1String(x.letter), QLatin1String(client), QLatin1String(x.label), QLatin1String(tail), from_);
                union_ << QStringLiteral("SELECT 30, 'x', '%1', %2, T.WDATE, CONCAT(T.NARR, CONCAT('(', CONCAT(TO_CHAR(T.VALUE_DATE,"
                                         " 'DD-MM-YYYY'), ')'))), T.BILLNO, T.CHQNO, T.TRN_FLAG, P.PAR_CODE, ABS(NVL(T.DEBIT, 0)),"
                                         " NVL(T.CREDIT, 0), NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0), 'N', %3, %4%5 T.WDATE BETWEEN :F AND :T"
                                         " AND NVL(T.DEBIT, 0) + NVL(T.CREDIT, 0) <> 0")
                              .arg(QLatin1String(x.letter), QLatin1String(client), QLatin1String(x.label), QLatin1String(tail), from_);
            }
            const QString hand = union_.join(QStringLiteral(" UNION ALL "));
            const Binds binds{{QStringLiteral("F"), from}, {QStringLiteral("T"), to}};

            qint64 handRows = 0;
            int pages = 0;
            size_t ourRows = 0;
            std::vector<double> ours, mine, laying;
            for (int r = 0; r < opts.runs(p); ++r) {
                mine.push_back(seconds([&] { handRows = readRows(con.query(hand, binds)); }));
                std::unique_ptr<Report> report;
                ours.push_back(seconds([&] { report = qze::ledger::ShowfinBook(session, options); }));
                ourRows = size_t(report->rowCount());
                laying.push_back(seconds([&] { pages = ReportPages(*report).pageCount(); }));
            }
            out(QStringLiteral("%1: financial ledger of every account, %2 to %3")
                    .arg(engineName(ci.engine), from.toString(Qt::ISODate), to.toString(Qt::ISODate)));
            int failed = 0;
            if (qint64(ourRows) != handRows) {
                out(QStringLiteral("The statement has %1 rows, the hand-written union %2").arg(ourRows).arg(handRows));
                failed = 1;
            }
            const double ratio = median(ours) / std::max(median(mine), 1e-6);
            const double msPage = pages > 0 ? 1000.0 * median(laying) / pages : 0;
            out(QStringLiteral("statement %1 s (%2 rows), hand-written union %3 s, ratio %4 (target 1.5); %5 pages laid out in %6 s,"
                               " %7 ms a page (target 2)")
                    .arg(median(ours), 0, 'f', 3)
                    .arg(ourRows)
                    .arg(median(mine), 0, 'f', 3)
                    .arg(ratio, 0, 'f', 2)
                    .arg(pages)
                    .arg(median(laying), 0, 'f', 3)
                    .arg(msPage, 0, 'f', 2));
            if (opts.limit(p) > 0 && ratio > opts.limit(p)) failed = 1;
            return failed;
        });
}
