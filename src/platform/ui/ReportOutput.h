// A report sent to a printer chosen by name, or written as a PDF file.
#pragma once

#include <QString>

namespace tamvex {

class Report;

// Writes the report's pages to a PDF file on the report's paper (through a temporary
// file: a failure leaves no partial file). Throws ReportError.
void exportReportPdf(const Report& report, const QString& path);

// Whether the report can go to a printer: the named one, or the default when no name is set.
bool printerAvailable(const QString& printerName = {});

// Prints the report on the printer of that name (the installation's setting; empty:
// the system's default printer), on the report's paper. Throws ReportError when the
// printer is not installed or the report cannot be printed.
void printReport(const Report& report, const QString& printerName);
void printReport(const Report& report);  // on report.printerName

}  // namespace tamvex
