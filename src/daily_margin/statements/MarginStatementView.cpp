#include "daily_margin/statements/MarginStatementView.h"

#include "core/screen/PrintCommand.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "daily_margin/statements/MarginStatementReport.h"
#include "platform/ui/ReportViewer.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/ScreenRun.h"

namespace tamvex::dmargin {

void viewMarginStatement(Session& session, const QString& dateText, QWidget* parent)
{
    std::unique_ptr<Report> report;
    {
        ScreenRun run(parent);
        report = ShowMarginRep(session, kit::requireDate(dateText));
    }
    FrmMG13 window(session.ui(), parent);
    window.setPdfFolder(session.programFolder());
    window.setDefaultPrinter(kit::installationPrinter(session));
    window.setWindowTitle(report->title);
    window.crv->setReportSource(*report);
    window.crv->viewReport();
    window.exec();
}

}  // namespace tamvex::dmargin
