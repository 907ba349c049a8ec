#include "platform/ui/ReportOutput.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include "platform/io/NewFiles.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportPages.h"

namespace tamvex {

namespace {

QPageLayout pageLayout(const Report& report)
{
    QSizeF mm = report.paper.sizeMm;
    if (mm.width() > mm.height()) mm.transpose();
    return QPageLayout(QPageSize(mm, QPageSize::Millimeter), report.paper.landscape ? QPageLayout::Landscape
                                                                                     : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

}  // namespace

void exportReportPdf(const Report& report, const QString& path)
{
    const ReportPages pages(report);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("The file %1 could not be written: %2").arg(path, file.errorString()));
    privateWhenNew(file, path);
    {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("Tamvex"));
        writer.setPageLayout(pageLayout(report));
        pages.paintAll(writer);
    }
    if (!file.commit())
        throw ReportError(QStringLiteral("The file %1 could not be written: %2").arg(path, file.errorString()));
}

bool printerAvailable(const QString& printerName)
{
    return printerName.isEmpty() ? !QPrinterInfo::defaultPrinter().isNull()
                                 : QPrinterInfo::availablePrinterNames().contains(printerName);
}

void printReport(const Report& report, const QString& printerName)
{
    const ReportPages pages(report);
    QPrinter printer(QPrinter::HighResolution);
    if (printerName.isEmpty()) {
        if (QPrinterInfo::defaultPrinter().isNull())
            throw ReportError(QStringLiteral("No printer is installed."));
    } else {
        if (!QPrinterInfo::availablePrinterNames().contains(printerName))
            throw ReportError(QStringLiteral("The printer \"%1\" is not installed.").arg(printerName));
        printer.setPrinterName(printerName);
    }
    printer.setFullPage(true);
    printer.setDocName(report.title);
    printer.setPageLayout(pageLayout(report));
    if (!printer.isValid()) throw ReportError(QStringLiteral("The printer could not be opened."));
    pages.paintAll(printer);
}

void printReport(const Report& report) { printReport(report, report.printerName); }

}  // namespace tamvex
