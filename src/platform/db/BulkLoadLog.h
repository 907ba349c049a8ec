// The log of a bulk load: what a user reads when a file was refused.
#pragma once

#include <QString>

#include "platform/db/BulkLoader.h"

namespace tamvex {

// Writes the log of one load: the data file and table, the counts, whether the load was
// aborted, and every rejected record with its line number, reason and text (the report
// keeps the first 1000; the number of the others is given). UTF-8 with LF, written to a
// temporary file renamed over `logPath`; throws TextFileError when it cannot be written.
void writeBulkLoadLog(const QString& logPath, const QString& dataFile, const QString& table,
                      const BulkLoadReport& report);

}  // namespace tamvex
