// The off-market transfer file that both bulk imports read (the stock movement screen's and
// the bulk transfer screen's): plain text, one transfer per line, no heading line; fields
// separated by commas, each optionally in double quotes and trimmed; missing fields at the
// end of a line are empty: client code (10), ISIN (12), the sender's scrip code (10, loaded
// and not used) and the quantity (15,3). Client code and ISIN are needed; blank lines are
// skipped. Every line is read by its columns first; any refused line aborts, naming the file
// and the line, and the others are loaded into this connection's STOCK_TEMP with their
// line numbers.
#pragma once

#include <QString>
#include <QStringList>

#include "core/schema/work_tables/TempTable.h"
#include "platform/db/BulkLoader.h"

namespace tamvex {
class Db;
}

namespace tamvex::movement {

// CCODE, ISIN_CODE, ORGSCRIP_CD, SCRIP_CD (not in the file), STOCK, LINENO (the line).
extern const TempTable kTransferFileTable;

struct TransferFileLoad {
    BulkLoadReport report;
    QString refusal;  // "import Aborted" and the refused lines; empty: every line loaded
};

// Empties STOCK_TEMP and loads the file into it; indexes it by line once loaded. Throws
// TextFileError when the file cannot be read.
TransferFileLoad loadTransferFile(Db& db, const QString& path);

// "import Aborted" followed by the first of the refused lines ("Line n: reason") and, when
// there are more than are shown, how many there were.
QString importAborted(const QStringList& lines, qint64 total);

}  // namespace tamvex::movement
