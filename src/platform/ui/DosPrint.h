// "Dos Print": the report written as paginated fixed-pitch text and handed to the
// installation's print command (a program path from the settings, run with an argument
// list and no shell; the text file's path is its last argument).
#pragma once

#include <QString>
#include <QStringList>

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

}  // namespace tamvex
