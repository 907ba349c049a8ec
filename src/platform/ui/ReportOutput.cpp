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

void writePrivatePdf(const QString& path, const QString& title, const std::function<void(QPdfWriter&)>& paint)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("The file %1 could not be written: %2").arg(path, file.errorString()));
    privateWhenNew(file, path);
    {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tamvex"));
        paint(writer);
    }
    if (!file.commit())
        throw ReportError(QStringLiteral("The file %1 could not be written: %2").arg(path, file.errorString()));
}

void exportReportPdf(const Report& report, const QString& path)
{
    const ReportPages pages(report);
    writePrivatePdf(path, report.title, [&](QPdfWriter& writer) {
        writer.setPageLayout(pageLayout(report));
        pages.paintAll(writer);
    });
}

QStringList PrinterSystem::installedPrinters() const { return QPrinterInfo::availablePrinterNames(); }

QString PrinterSystem::defaultPrinter() const
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    return info.isNull() ? QString() : info.printerName();
}

void PrinterSystem::choose(QPrinter& printer, const QString& name) const { printer.setPrinterName(name); }

namespace {
const PrinterSystem* standIn = nullptr;
}  // namespace

const PrinterSystem& printerSystem()
{
    static const PrinterSystem workstation;
    return standIn ? *standIn : workstation;
}

void setPrinterSystem(const PrinterSystem* stand) { standIn = stand; }

QString missingPrinterText(const QString& printerName)
{
    const PrinterSystem& system = printerSystem();
    if (printerName.isEmpty())
        return system.defaultPrinter().isEmpty() ? QStringLiteral("No printer is installed.") : QString();
    return system.installedPrinters().contains(printerName)
               ? QString()
               : QStringLiteral("The printer \"%1\" is not installed.").arg(printerName);
}

void choosePrinter(QPrinter& printer, const QString& printerName)
{
    if (const QString missing = missingPrinterText(printerName); !missing.isEmpty()) throw ReportError(missing);
    const PrinterSystem& system = printerSystem();
    system.choose(printer, printerName.isEmpty() ? system.defaultPrinter() : printerName);
}

void printReport(const Report& report, const QString& printerName)
{
    const ReportPages pages(report);
    QPrinter printer(QPrinter::HighResolution);
    choosePrinter(printer, printerName);
    printer.setFullPage(true);
    printer.setDocName(report.title);
    printer.setPageLayout(pageLayout(report));
    if (!printer.isValid()) throw ReportError(QStringLiteral("The printer could not be opened."));
    pages.paintAll(printer);
}

void printReport(const Report& report) { printReport(report, report.printerName); }

}  // namespace tamvex
