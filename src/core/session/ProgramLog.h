// The program's log: warnings and the database's own error texts, which the message boxes
// do not show, go to the standard error and to a file of the user's alone.
#pragma once

#include <QString>

namespace tamvex {

// Sends Qt's messages to `path` as well as to the standard error, from now on.
void startProgramLog(const QString& path);
// The file the log goes to; empty when it goes to the standard error only.
QString programLogPath();

}  // namespace tamvex
