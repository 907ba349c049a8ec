#include "registers/common/RegisterReportFiles.h"

#include <QDir>

#include "core/session/Session.h"
#include "margin/MarginPrint.h"
#include "platform/ui/FrmMG13.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportOutput.h"
#include "platform/ui/ReportText.h"
#include "platform/ui/ReportViewer.h"
#include "platform/ui/Ui.h"

namespace tamvex::registers {

QString programFile(Session& session, const QString& name)
{
    const QString folder = session.programFolder();
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

TextPageSetup registerTextPage(double charsPerInch, int linesPerPage)
{
    TextPageSetup page;
    page.linesPerPage = linesPerPage;
    page.charsPerInch = charsPerInch;
    page.lineWidthInches = 13.5;
    return page;
}

bool reportHasRows(Session& session, const Report& report)
{
    if (!report.rows().empty()) return true;
    session.ui().message(QStringLiteral("No Record Found!"), QStringLiteral("Message"), Icon::Information);
    return false;
}

void viewReport(Session& session, const Report& report, const QString& caption, QWidget* parent)
{
    FrmMG13 window(session.ui(), parent);
    window.setWindowTitle(caption);
    window.crv->setReportSource(report);
    window.crv->viewReport();
    window.exec();
}

bool writeTextFile(Session& session, const Report& report, const TextPageSetup& page, const QString& path)
{
    if (!reportHasRows(session, report)) return false;
    writeReportText(report, page, path);
    return true;
}

bool writePdfFile(Session& session, const Report& report, const QString& path)
{
    if (!reportHasRows(session, report)) return false;
    exportReportPdf(report, path);
    return true;
}

bool printCommandReady(Session& session) { return margin::printCommandReady(session); }

void printTextFile(Session& session, const QString& path) { runPrintCommand(margin::marginPrintCommand(session), path); }

void exportedMessage(Session& session)
{
    session.ui().message(QStringLiteral("Report Exported Successfully"), QStringLiteral("Message"), Icon::Information);
}

}  // namespace tamvex::registers
