// A report sent to a printer chosen by name, or written as a PDF file.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QPdfWriter;

class QPrinter;

namespace tamvex {

class Report;

// The printers of the workstation, as Qt's print support sees them. A test puts a stand-in
// in its place that lists printers of its own and points them at PDF files.
class PrinterSystem {
public:
    virtual ~PrinterSystem() = default;
    virtual QStringList installedPrinters() const;
    virtual QString defaultPrinter() const;  // empty: none
    // Points `printer` at the installed printer of that name, before anything is painted.
    virtual void choose(QPrinter& printer, const QString& name) const;
};

const PrinterSystem& printerSystem();
// Puts a stand-in in place of the workstation's printers (nullptr: the workstation's again).
void setPrinterSystem(const PrinterSystem* stand);

// Writes the report's pages to a PDF file on the report's paper (through a temporary
// file: a failure leaves no partial file). Throws ReportError.
void exportReportPdf(const Report& report, const QString& path);

// A PDF file that `paint` draws on its writer (1200 dpi), written through a temporary file and
// private when new (0600). Throws ReportError.
void writePrivatePdf(const QString& path, const QString& title, const std::function<void(QPdfWriter&)>& paint);

// "No printer is installed." or "The printer "<name>" is not installed." when the printer
// of that name (empty: the default) is missing; empty when it is there.
QString missingPrinterText(const QString& printerName);

// Points `printer` at the named printer (empty: the default one). Throws ReportError
// with missingPrinterText when it is not there.
void choosePrinter(QPrinter& printer, const QString& printerName);

// Prints the report on the printer of that name (the installation's setting; empty:
// the system's default printer), on the report's paper. Throws ReportError when the
// printer is not installed or the report cannot be printed.
void printReport(const Report& report, const QString& printerName);
void printReport(const Report& report);  // on report.printerName

}  // namespace tamvex
