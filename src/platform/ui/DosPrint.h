// "Dos Print": the report written as paginated fixed-pitch text and handed to the
// installation's print command (a program path from the settings, run with an argument
// list and no shell; the text file's path is its last argument). Without a print command
// the same text goes to a printer through Qt's print support, page for page.
#pragma once

#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace tamvex {

class Report;
struct TextPageSetup;

struct PrintCommand {
    QString program;          // from the installation settings
    QStringList arguments;    // before the file's path
    int timeoutMs = 120000;
};

// Writes the text file and runs the print command on it. Throws ReportError when the
// file cannot be written, no print command is set, or the command does not start,
// times out or ends with a non-zero exit code.
void DosPrint(const Report& report, const TextPageSetup& setup, const QString& textPath,
              const PrintCommand& command);

// Runs the print command on a file already written (its path the last argument). Throws
// ReportError as DosPrint does.
void runPrintCommand(const PrintCommand& command, const QString& path);

// The text of a file written for the print command (Windows-1252, CRLF): lines end in
// "\n", pages after the first start with "\f". Throws ReportError.
QString readPrintText(const QString& path);

// Paints the text on a paged device in a fixed-pitch font, one page per form-feed page (a
// page longer than the paper holds goes on over more). The type is as large as lets the
// widest line and the longest page fit, up to 11 points; the device's paper is turned
// the way that gives the larger type. Answers the number of pages painted.
int paintTextPages(const QString& text, QPagedPaintDevice& device);

// Prints the text on the named printer (empty: the default one). Throws ReportError
// naming a printer that is not installed.
void printText(const QString& text, const QString& printerName, const QString& docName);

// Writes the text's pages as a PDF file on A4 (through a temporary file; a new file is
// the user's alone). Throws ReportError.
void writeTextPdf(const QString& text, const QString& path, const QString& title);

}  // namespace tamvex
