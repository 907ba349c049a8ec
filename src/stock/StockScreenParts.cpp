#include "stock/StockScreenParts.h"

#include <QBoxLayout>
#include <QWidget>

#include "core/screen/HandlerGuard.h"
#include "core/screen/PrintCommand.h"
#include "core/screen/ReportFileChecks.h"
#include "core/screen/ReportOutput.h"
#include "stock/ledger/StockLedger.h"

namespace tamvex::stock {

QVBoxLayout* windowScreen(QWidget& screen, const char* name, const QString& title)
{
    screen.setObjectName(QString::fromLatin1(name));
    screen.setWindowTitle(title);
    screen.setAttribute(Qt::WA_DeleteOnClose);
    return new QVBoxLayout(&screen);
}

void printShownReport(Session& session, const Report& report)
{
    kit::guarded(session, [&] {
        const QString file = kit::exportReportTextOfRows(session, report, kStockReportPitch);
        if (!file.isEmpty()) runPrintCommand(kit::printCommand(session), file);
    });
}

void exportShownReport(Session& session, const Report& report)
{
    kit::guarded(session, [&] {
        if (!kit::exportReportTextOfRows(session, report, kStockReportPitch).isEmpty()) kit::tellReportExported(session);
    });
}

}  // namespace tamvex::stock
