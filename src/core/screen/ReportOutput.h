// What the report screens of the registers share: the report shown in the report window,
// "report.txt" in the program folder (60 lines a page, for a wide-carriage line printer)
// for "Export" and "Dos Print", the installation's print command, and a printer named per
// report in the settings ("Printers/<report name>"; empty: the installation's printer,
// "Programs/Printer", else the system's default printer).
#pragma once

#include <QString>

class QWidget;

namespace tamvex {

class Report;
class Session;
struct TextPageSetup;

namespace kit {

// 60 lines a page at the given pitch (12 or 15 characters per inch), 13.6 inches wide.
TextPageSetup reportTextPage(double charsPerInch);

// The printer named for the report in the settings, else the installation's (empty when
// neither is set).
QString reportPrinter(Session& session, const QString& reportName);

// The report window: the report under `caption`, shown modally.
void viewReport(Session& session, const Report& report, const QString& caption, QWidget* parent);

// Writes the report as paginated text to "report.txt" in the program folder, replacing an
// earlier file (through a temporary file, so a failure leaves the earlier one). The path.
QString exportReportText(Session& session, const Report& report, double charsPerInch);

// "Report Exported Successfully : <path>" (title "Message"): the file, or the folder of a
// run that wrote many.
void tellReportExported(Session& session, const QString& path);

// "Dos Print": writes "report.txt" and prints it (printTextFile: the print command, else the
// report's printer through the system, a PDF file offered when that printer is missing).
// ReportError when that fails; true once the text was handed on.
bool dosPrintReport(Session& session, const Report& report, double charsPerInch);

}  // namespace kit
}  // namespace tamvex
