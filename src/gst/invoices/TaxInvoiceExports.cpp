#include "gst/invoices/TaxInvoiceExports.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/io/OutsideProgram.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ReportOutput.h"
#include "platform/io/NewFiles.h"

namespace tamvex::gst {

const char* const kInvoicePrintSetting = "Programs/GstInvoicePrint";

namespace {

QString invoiceNoDashes(const QDate& d) { return d.toString(QStringLiteral("ddMMyyyy")); }

// Reads the rows in order and hands over each run of rows with one key.
void eachInvoiceGroup(Result& rs, const std::function<QString(const Row&)>& key,
               const std::function<void(const std::vector<Row>&)>& write)
{
    std::vector<Row> group;
    QString current;
    while (rs.next()) {
        const Row& row = rs.row();
        const QString k = key(row);
        if (!group.empty() && k != current) {
            write(group);
            group.clear();
        }
        current = k;
        group.push_back(row);
    }
    if (!group.empty()) write(group);
}

}  // namespace

QString invoiceFolder(Session& session, const QDate& exportDate, const QString& stateFolder)
{
    QString folder = QDir(session.programFolder()).filePath(invoiceNoDashes(exportDate));
    if (!stateFolder.isEmpty()) folder = safeFilePath(folder, stateFolder);
    if (!makePrivateFolder(folder)) throw ReportError(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)));
    return folder;
}

QString clientInvoiceFileName(const QString& repType, const QString& client, const QDate& from)
{
    return safeFileName(QStringLiteral("%1_%2_%3_FO.Pdf").arg(repType, client, invoiceNoDashes(from)));
}

QString billInvoiceFileName(const QString& billNo, const QString& repType, const QString& client, const QDate& day)
{
    return safeFileName(
        QStringLiteral("%1_%2_%3_%4_FO.Pdf").arg(QString(billNo).replace(QLatin1Char('/'), QLatin1Char('-')), repType, client, invoiceNoDashes(day)));
}

std::vector<QString> exportInvoicesPerClient(Session& session, const TaxInvoiceOptions& o, const QDate& exportDate)
{
    std::vector<QString> files;
    Result rs = taxInvoiceRows(session, o, true);
    QString folder;
    eachInvoiceGroup(
        rs, [](const Row& r) { return r.text(QStringLiteral("PARTY_CD")); },
        [&](const std::vector<Row>& rows) {
            const QString client = rows.front().text(QStringLiteral("PARTY_CD"));
            if (client.isEmpty()) return;  // a ledger code the client master lacks
            if (folder.isEmpty()) folder = invoiceFolder(session, exportDate);
            const QString path = QDir(folder).filePath(clientInvoiceFileName(o.repType, client, o.from));
            exportReportPdf(taxInvoiceReport(session.gCompanyName, rows), path);
            files.push_back(path);
        });
    return files;
}

BillWiseExport exportInvoicesPerBill(Session& session, const TaxInvoiceOptions& o, const QDate& exportDate,
                                     const QStringList& listedTypes)
{
    BillWiseExport out;
    Result rs = taxInvoiceRows(session, o, true, true);
    const auto key = [](const Row& r) {
        return QStringList{r.text(QStringLiteral("PARTY_CD")), r.text(QStringLiteral("WDATE")), r.text(QStringLiteral("CBILLNO")),
                           r.text(QStringLiteral("GSTBILLNO")), r.text(QStringLiteral("DEALING_STATECD"))}
            .join(QChar(0x1f));
    };
    eachInvoiceGroup(rs, key, [&](const std::vector<Row>& rows) {
        const Row& first = rows.front();
        const QString client = first.text(QStringLiteral("PARTY_CD")), bill = first.text(QStringLiteral("GSTBILLNO"));
        if (client.isEmpty() || bill.isEmpty()) return;  // unknown clients and unnumbered charges are not filed
        const QDate day = first.date(QStringLiteral("WDATE"));
        const QString type = first.text(QStringLiteral("CBILLNO")), state = first.text(QStringLiteral("DEALING_STATECD"));
        const QString which = QStringLiteral("%1 of %2 on %3").arg(bill, client, day.toString(QStringLiteral("dd-MM-yyyy")));
        if (state.isEmpty()) {
            out.skipped << which + QStringLiteral(": no dealing state code");
            return;
        }
        if (!listedTypes.contains(type)) {
            out.skipped << which + QStringLiteral(": charge prefix \"%1\" is not in the Report Type list").arg(type);
            return;
        }
        const QString path = QDir(invoiceFolder(session, exportDate, state)).filePath(billInvoiceFileName(bill, type, client, day));
        exportReportPdf(taxInvoiceReport(session.gCompanyName, rows, type), path);
        out.files.push_back(path);
    });
    return out;
}

QString exportInvoiceSelection(Session& session, const TaxInvoiceOptions& o, const QDate& exportDate)
{
    const Report report = taxInvoiceReport(session, o);
    if (report.rowCount() == 0) return {};
    const QString path = QDir(invoiceFolder(session, exportDate)).filePath(clientInvoiceFileName(o.repType, o.clientFrom, o.from));
    exportReportPdf(report, path);
    return path;
}

QString invoicePrintBatch(Session& session)
{
    const QString set = session.settings().value(QString::fromLatin1(kInvoicePrintSetting)).trimmed();
    return set.isEmpty() ? QDir(session.programFolder()).filePath(QStringLiteral("print.bat")) : set;
}

void startInvoicePrintBatch(Session& session)
{
    const QString program = invoicePrintBatch(session);
    if (!QFileInfo(program).isFile())
        throw OutsideProgramError(QStringLiteral("The print program %1 does not exist (setting %2)")
                                      .arg(QDir::toNativeSeparators(program), QString::fromLatin1(kInvoicePrintSetting)));
    const ProgramResult r = OutsideProgram(program).setWorkingFolder(session.programFolder()).setTimeoutMs(120000).run();
    if (!r.succeeded())
        throw OutsideProgramError(QStringLiteral("The print program %1 failed (%2)")
                                      .arg(QDir::toNativeSeparators(program),
                                           r.error.isEmpty() ? QStringLiteral("exit code %1").arg(r.exitCode) : r.error));
}

}  // namespace tamvex::gst
