#include "core/screen/ReportFileChecks.h"

#include <QDir>

#include "core/screen/ReportOutput.h"
#include "core/session/Session.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportOutput.h"
#include "platform/ui/Ui.h"

namespace tamvex::kit {

bool reportHasRows(Session& session, const Report& report)
{
    if (report.rowCount() > 0) return true;
    session.ui().message(QStringLiteral("No Record Found!"), QStringLiteral("Message"), Icon::Information);
    return false;
}

QString exportReportTextOfRows(Session& session, const Report& report, double charsPerInch)
{
    return reportHasRows(session, report) ? exportReportText(session, report, charsPerInch) : QString();
}

QString exportReportPdfOfRows(Session& session, const Report& report)
{
    if (!reportHasRows(session, report)) return {};
    const QString path = QDir(session.programFolder()).filePath(QStringLiteral("report.pdf"));
    exportReportPdf(report, path);
    return path;
}

}  // namespace tamvex::kit
