#include "core/screen/ReportOutput.h"

#include <QDir>

#include "core/screen/PrintCommand.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/io/TextFile.h"
#include "platform/ui/DosPrint.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ReportText.h"
#include "platform/ui/ReportViewer.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/Ui.h"

namespace tamvex::kit {

TextPageSetup reportTextPage(double charsPerInch)
{
    TextPageSetup page;
    page.linesPerPage = 60;
    page.charsPerInch = charsPerInch;
    page.lineWidthInches = 13.6;
    return page;
}

QString reportPrinter(Session& session, const QString& reportName)
{
    const QString named = session.settings().value(QStringLiteral("Printers/") + reportName).trimmed();
    return named.isEmpty() ? installationPrinter(session) : named;
}

void viewReport(Session& session, const Report& report, const QString& caption, QWidget* parent)
{
    FrmMG13 window(session.ui(), parent);
    window.setPdfFolder(session.programFolder());
    window.setDefaultPrinter(installationPrinter(session));
    window.setWindowTitle(caption);
    window.crv->setReportSource(report);
    window.crv->viewReport();
    session.ui().busy(false);
    window.exec();
}

QString exportReportText(Session& session, const Report& report, double charsPerInch)
{
    const QString path = QDir(session.programFolder()).filePath(QStringLiteral("report.txt"));
    try {
        writeReportText(report, reportTextPage(charsPerInch), path);
    } catch (const TextFileError& e) {
        throw ReportError(e.text());
    }
    return path;
}

void tellReportExported(Session& session, const QString& path)
{
    session.ui().message(QStringLiteral("Report Exported Successfully : ") + QDir::toNativeSeparators(path),
                         QStringLiteral("Message"), Icon::Information);
}

bool dosPrintReport(Session& session, const Report& report, double charsPerInch)
{
    printTextFile(session, exportReportText(session, report, charsPerInch), report.printerName);
    return true;
}

}  // namespace tamvex::kit
