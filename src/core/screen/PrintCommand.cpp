#include "core/screen/PrintCommand.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ReportOutput.h"
#include "platform/ui/Ui.h"

namespace tamvex::kit {

const char* const kPrintCommandSetting = "Programs/PrintCommand";
const char* const kPrinterSetting = "Programs/Printer";

namespace {

// The printer a print goes to: the one named, else the installation's (empty: the default).
QString chosenPrinter(Session& session, const QString& printerName)
{
    const QString name = printerName.trimmed();
    return name.isEmpty() ? installationPrinter(session) : name;
}

// When the printer is missing: says so, naming it, and writes the PDF file when the user
// wants it. True when the printer is there.
bool printerOrPdf(Session& session, const QString& printer, const QString& pdfPath,
                  const std::function<void(const QString&)>& writePdf)
{
    const QString missing = missingPrinterText(printer);
    if (missing.isEmpty()) return true;
    if (session.ui().question(missing + QStringLiteral(" Save the report as a PDF file instead?"),
                              QStringLiteral("Print")) == Answer::Yes) {
        writePdf(pdfPath);
        session.ui().message(QStringLiteral("Report saved as PDF : ") + QDir::toNativeSeparators(pdfPath),
                             QStringLiteral("Message"));
    }
    return false;
}

}  // namespace

PrintCommand printCommand(Session& session)
{
    PrintCommand c;
    c.program = session.settings().value(QString::fromLatin1(kPrintCommandSetting)).trimmed();
    return c;
}

QString installationPrinter(Session& session)
{
    return session.settings().value(QString::fromLatin1(kPrinterSetting)).trimmed();
}

void printTextFile(Session& session, const QString& path, const QString& printerName)
{
    if (const PrintCommand command = printCommand(session); !command.program.isEmpty()) {
        runPrintCommand(command, path);
        return;
    }
    const QString text = readPrintText(path);
    const QString printer = chosenPrinter(session, printerName);
    const QFileInfo file(path);
    const QString pdf = QDir(session.programFolder()).filePath(file.completeBaseName() + QStringLiteral(".pdf"));
    if (!printerOrPdf(session, printer, pdf, [&](const QString& to) { writeTextPdf(text, to, file.fileName()); }))
        return;
    printText(text, printer, file.fileName());
}

void printReportPages(Session& session, const Report& report)
{
    const QString printer = chosenPrinter(session, report.printerName);
    const QString title = report.title.trimmed().isEmpty() ? QStringLiteral("report") : report.title.trimmed();
    const QString pdf = QDir(session.programFolder()).filePath(safeFileName(title + QStringLiteral(".pdf")));
    if (!printerOrPdf(session, printer, pdf, [&](const QString& to) { exportReportPdf(report, to); })) return;
    printReport(report, printer);
}

void printReportFile(Session& session, const QString& path, const Report& report)
{
    if (const PrintCommand command = printCommand(session); !command.program.isEmpty()) {
        runPrintCommand(command, path);
        return;
    }
    printReportPages(session, report);
}

}  // namespace tamvex::kit
