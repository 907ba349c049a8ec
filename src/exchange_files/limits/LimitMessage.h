// The clearing corporation's client margin file of one segment and day into LIMIT_MESSAGE.
// The file's name must fit the segment and the date (the NMASS file rule). Every line is read
// and checked first (fields, numbers to their columns, widths, the client code); a bad line
// stops the import naming the file and line and changes nothing, and so does a file without
// a data line. Then one transaction replaces the date's and segment's rows.
#pragma once

#include <QString>

#include "core/import/ImportFrame.h"
#include "core/schema/OwnTable.h"

namespace tamvex::limits {

extern const OwnTable kLimitMessage;

struct LimitImportOptions {
    QString segment;   // "CM", "FO", "CD", "CO"
    QString dateText;  // dd-mm-yyyy
    QString fileName;
    kit::RecordsShown records = {};  // rows stored
};

struct LimitImportResult {
    kit::ImportStatus status = kit::ImportStatus::Imported;
    bool dateRefused = false;  // the date box is to be corrected
    qint64 rows = 0;
};

LimitImportResult importLimitMessage(Session& session, const LimitImportOptions& options);

}  // namespace tamvex::limits
