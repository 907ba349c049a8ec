// The report screens' outputs: the report window, "report.txt" (60 lines a page) and
// "report.pdf" in the program folder, and Dos Print through the installation's print
// command.
#pragma once

#include <QString>

class QWidget;

namespace tamvex {

class Report;
class Session;
struct TextPageSetup;

namespace registers {

// The file in the program folder ("report.txt", "report.pdf"), the folder made when missing.
QString programFile(Session& session, const QString& name);

// Paginated text at a pitch: `linesPerPage` lines, 13.5 inches of line.
TextPageSetup registerTextPage(double charsPerInch, int linesPerPage = 60);

// Tells the user the report has no rows ("No Record Found!"); true when it has rows.
bool reportHasRows(Session& session, const Report& report);

// The report in the report window under the caption, shown modally.
void viewReport(Session& session, const Report& report, const QString& caption, QWidget* parent);

// Writes the report as paginated text to the path (replacing it); nothing is written
// and false is returned when the report has no rows (the user is told).
bool writeTextFile(Session& session, const Report& report, const TextPageSetup& page, const QString& path);
bool writePdfFile(Session& session, const Report& report, const QString& path);

// Is a print command set (else "Validate" names the setting)?
bool printCommandReady(Session& session);
// Hands a written file to the print command.
void printTextFile(Session& session, const QString& path);

// "Report Exported Successfully" (title "Message").
void exportedMessage(Session& session);

}  // namespace registers
}  // namespace tamvex
