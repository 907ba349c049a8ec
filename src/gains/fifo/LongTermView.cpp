#include "gains/fifo/LongTermView.h"

#include <QWidget>
#include <memory>

#include "core/screen/PrintCommand.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "gains/fifo/LongTermReport.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportViewer.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"

namespace tamvex::gains {

void viewLongTermReport(Session& session, QWidget* parent, const QString& fromText, const QString& toText)
{
    const LongTermReportOptions options{fromText, toText};
    if (const QString missing = longTermPeriodMissing(options); !missing.isEmpty()) {
        session.ui().message(missing, QStringLiteral("Validate"), Icon::Warning);
        // The empty box takes the focus when it can (the screen may keep "Date From" disabled).
        const char* box = options.fromText.isEmpty() ? "Text1" : "Text2";
        if (QWidget* w = parent ? parent->findChild<QWidget*>(QLatin1String(box)) : nullptr; w && w->isEnabled())
            w->setFocus();
        return;
    }
    ScreenRun run(parent);
    try {
        std::unique_ptr<Report> report;
        {
            BusyCursor busy(session.ui());
            report = std::make_unique<Report>(longTermReport(longTermReportRows(session, options)));
        }
        FrmMG13 window(session.ui(), parent);
        window.setPdfFolder(session.programFolder());
        window.setDefaultPrinter(kit::installationPrinter(session));
        window.setWindowTitle(QStringLiteral("LONG"));
        window.crv->setReportSource(*report);
        window.crv->viewReport();
        window.exec();
    } catch (const std::exception& e) {
        ShowErrorMessage(session, e);
    }
}

}  // namespace tamvex::gains
