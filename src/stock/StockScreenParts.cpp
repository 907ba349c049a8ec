#include "stock/StockScreenParts.h"

#include <QBoxLayout>
#include <QWidget>

#include "core/screen/HandlerGuard.h"
#include "core/screen/PrintCommand.h"
#include "core/screen/ReportFileChecks.h"
#include "core/screen/ReportOutput.h"
#include "platform/ui/Report.h"
#include "stock/ledger/StockLedger.h"

namespace tamvex::stock {

void printShownReport(Session& session, const Report& report)
{
    kit::guarded(session, [&] {
        const QString file = kit::exportReportTextOfRows(session, report, kStockReportPitch);
        if (!file.isEmpty()) kit::printTextFile(session, file, report.printerName);
    });
}

void exportShownReport(Session& session, const Report& report)
{
    kit::guarded(session, [&] {
        const QString path = kit::exportReportTextOfRows(session, report, kStockReportPitch);
        if (!path.isEmpty()) kit::tellReportExported(session, path);
    });
}

}  // namespace tamvex::stock
