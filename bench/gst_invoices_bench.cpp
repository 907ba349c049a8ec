// bench_gst_invoices: times the tax invoice export per client over a day's numbered charges
// of many clients and prints it against its yardstick:
//   invoice rows     the invoice query of every client of the day against one hand-written
//                    statement giving the same record: the ledger rows summed per client, day
//                    and number, the masters' columns taken once per group (target ratio 2);
//   per-client PDFs  the per-client export of the first --pdf-clients clients (one query split
//                    into a file per client) against that statement plus writing the same
//                    files from rows read beforehand (target ratio 1.5): what a query per
//                    client would add shows here.
//
//   bench_gst_invoices (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                      [--clients 200000] [--ledger-rows 20000000] [--invoice-clients 20000]
//                      [--pdf-clients 500] [--repeat 3] [--max-ratio R]
#include <QApplication>
#include <QDir>
#include <map>

#include "DemoSource.h"
#include "gst/invoices/TaxInvoiceExports.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportOutput.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QCommandLineOption invoiceClients(QStringLiteral("invoice-clients"), QStringLiteral("Clients charged on the day."),
                                            QStringLiteral("N"), QStringLiteral("20000"));
    const QCommandLineOption pdfClients(QStringLiteral("pdf-clients"), QStringLiteral("Clients of the timed PDF export."),
                                        QStringLiteral("N"), QStringLiteral("500"));
    return runDemoBench<QApplication>(
        argc, argv, QStringLiteral("The tax invoice export per client against one statement plus the files."), {invoiceClients, pdfClients},
        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
            auto made = openDemo(ci, p, o.demo);
            const QDate day = demoAsOn(*made, p, o.demo);
            DemoSession bench(ci);
            Session& s = bench.session;
            Db& db = s.db();
            s.settings().setValue(QStringLiteral("Paths/ProgramFolder"), bench.dir.filePath(QStringLiteral("program")));
            const int runs = o.runs(p);
            // One numbered "OTH" charge for each of the first N clients on the day.
            const qint64 charged =
                db.exec(QStringLiteral("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, BILLNO, CBILLNO, DEBIT, GST_TAXABLE_AMT,"
                                       " P_CGST, P_SGST, BRCODE, GSTBILLNO, GSTNO, CLIENT_STATECD, DEALING_STATECD)"
                                       " SELECT PAR_CODE, :D, :D, 'OTHBENCH', 'DP', 11.8, 10, 0.9, 0.9, BRANCHIND,"
                                       " CONCAT('NBENCH/', PAR_CODE), 1, '27', '27' FROM (SELECT PAR_CODE, BRANCHIND FROM SYSADM.PARTYMST"
                                       " WHERE GROUPCODE = 'Sundry Debtors/Creditors' ORDER BY PAR_CODE LIMIT :N) C"),
                        {{QStringLiteral("D"), day}, {QStringLiteral("N"), p.value(invoiceClients).toLongLong()}});
            out(QStringLiteral("%1 clients charged on %2; PDFs for %3 of them").arg(charged).arg(day.toString(Qt::ISODate)).arg(p.value(pdfClients)));
            const gst::TaxInvoiceOptions options{.from = day, .to = day, .repType = QStringLiteral("DP")};
            const QString yardstick = QStringLiteral(
                "SELECT 'DP' AS REP_TYPE, T.WDATE, MAX(P.PAR_NAME), NVL(T.GSTREG_NO, MAX(P.GSTREGNO)), MAX(P.PHNOS), MAX(P.ITAXNO),"
                " T.CLIENT_STATECD, T.DEALING_STATECD, T.GSTBILLNO, T.GSTNO, T.PARTY_CD,"
                " SUM(NVL(T.GST_TAXABLE_AMT, 0) + NVL(T.P_CGST, 0) + NVL(T.P_SGST, 0) + NVL(T.P_IGST, 0) + NVL(T.P_UTT, 0)),"
                " SUM(T.GST_TAXABLE_AMT), SUM(T.P_CGST), SUM(T.P_SGST), SUM(T.P_IGST), SUM(T.P_UTT), MAX(B.ADD1), MAX(B.ADD2),"
                " MAX(B.ADD3), MAX(B.ADD4), MAX(B.BRGSTIN), MAX(P.PAR_ADD1), MAX(P.PAR_ADD2), MAX(P.PAR_ADD3), MAX(P.PAR_ADD4),"
                " MAX(P.STATE), MAX(X.DES), T.CBILLNO"
                " FROM SYSADM.PARTYTRN T JOIN SYSADM.PARTYMST P ON P.PAR_CODE = T.PARTY_CD LEFT JOIN SYSADM.BRANCHMST B ON B.CODE = T.BRCODE"
                " LEFT JOIN SYSADM.PREFIX_MST X ON X.PREFIX = T.CBILLNO"
                " WHERE T.WDATE = :D AND T.BILLNO LIKE 'OTH%' AND T.CBILLNO = 'DP' AND T.ETAX_CLIENT IS NULL AND T.DEBIT <> 0"
                " AND T.GST_TAXABLE_AMT <> 0"
                " GROUP BY T.PARTY_CD, T.WDATE, T.GSTBILLNO, T.GSTNO, T.GSTREG_NO, T.CLIENT_STATECD, T.DEALING_STATECD, T.CBILLNO"
                " ORDER BY T.PARTY_CD");
            const auto statement = [&] { readRows(db.query(yardstick, {{QStringLiteral("D"), day}})); };
            out(QStringLiteral("  yardstick: one statement of the same record: the ledger rows summed per client, day and"
                               " number, the masters' columns taken once per group"));
            bool over = !compareToYardstick("invoice rows", 2, runs, [&] { readRows(gst::taxInvoiceRows(s, options, true)); }, [] {},
                                            statement);

            // The files the export writes for the first clients, from rows read beforehand.
            gst::TaxInvoiceOptions some = options;
            some.clientFrom = QStringLiteral("0");
            some.clientTo = db.scalar(QStringLiteral("SELECT MAX(PARTY_CD) FROM (SELECT PARTY_CD FROM SYSADM.PARTYTRN WHERE BILLNO = 'OTHBENCH'"
                                                     " ORDER BY PARTY_CD LIMIT :N) C"),
                                      {{QStringLiteral("N"), p.value(pdfClients).toLongLong()}})
                              .toString();
            std::map<QString, std::vector<Row>> byClient;
            {
                Result r = gst::taxInvoiceRows(s, some, true);
                while (r.next()) byClient[r.row().text(QStringLiteral("PARTY_CD"))].push_back(r.row());
            }
            const QString someSql = QString(yardstick).replace(QStringLiteral("AND T.DEBIT <> 0"),
                                                               QStringLiteral("AND T.DEBIT <> 0 AND T.PARTY_CD >= :C1 AND T.PARTY_CD <= :C2"));
            const QString files = bench.dir.filePath(QStringLiteral("yardstick"));
            QDir().mkpath(files);
            out(QStringLiteral("  yardstick: that statement plus writing the same files from rows read beforehand"));
            over |= !compareToYardstick(
                "per-client PDFs", 1.5, runs, [&] { gst::exportInvoicesPerClient(s, some, day); }, [] {},
                [&] {
                    readRows(db.query(someSql, {{QStringLiteral("D"), day}, {QStringLiteral("C1"), some.clientFrom},
                                                {QStringLiteral("C2"), some.clientTo}}));
                    for (const auto& [client, rows] : byClient)
                        exportReportPdf(gst::taxInvoiceReport(s.gCompanyName, rows), QDir(files).filePath(client + QStringLiteral(".pdf")));
                });
            db.exec(QStringLiteral("DELETE FROM SYSADM.PARTYTRN WHERE BILLNO = 'OTHBENCH'"));
            return over && o.limit(p) > 0 ? 1 : 0;
        });
}
