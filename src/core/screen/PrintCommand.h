// "Dos Print": the installation's print command (setting "Programs/PrintCommand", a program
// run with the file as its last argument, no shell). With no command set, the program
// prints through Qt's print support on the printer of "Programs/Printer" (empty: the
// system's default); when that printer is missing it says so and offers a PDF file.
#pragma once

#include "platform/ui/DosPrint.h"

namespace tamvex {
class Report;
class Session;
namespace kit {

extern const char* const kPrintCommandSetting;  // "Programs/PrintCommand"
extern const char* const kPrinterSetting;       // "Programs/Printer"

// The print command; its program is empty when none is set.
PrintCommand printCommand(Session& session);

// The printer named for printing without a print command (empty: the system's default).
QString installationPrinter(Session& session);

// Prints a text file written for Dos Print: the print command gets the file when one is set;
// otherwise its pages go to `printerName` (empty: the installation's printer). A missing
// printer is named and the pages are offered as "<file's name>.pdf" in the program folder.
// ReportError when the command or the printer fails.
void printTextFile(Session& session, const QString& path, const QString& printerName = {});

// Prints a file the screen wrote from `report` (a PDF file): the print command gets the
// file when one is set; otherwise the report's pages go to its printer (Report::printerName,
// empty: the installation's), with the same offer of a PDF file when that printer is missing.
void printReportFile(Session& session, const QString& path, const Report& report);

// The report's pages through Qt's print support, as printReportFile without a command.
void printReportPages(Session& session, const Report& report);

}  // namespace kit
}  // namespace tamvex
