// NCDEX trade files: every file of a folder read line by line (RFC 4180, 45 fields) and
// turned into buy and sell rows of NCDEX_TR02_TEMP, one transaction per file, with what
// became of each file. A trade imported again (trade date, number and side) replaces the
// earlier rows.
#pragma once

#include <QString>
#include <vector>

#include "core/schema/OwnTable.h"

namespace tamvex {

class Session;

namespace ncdex {

// The commodity trade layout (COTRNMAST) and the columns the import fills.
extern const OwnTable kNcdexTr02Temp;

struct NcdexImportOptions {
    QString folder;
};

struct NcdexFileResult {
    QString file;      // the file's name
    bool imported = false;
    qint64 lines = 0;  // data lines read
    qint64 buyRows = 0, sellRows = 0;
    qint64 replaced = 0;  // rows of an earlier import of the same trades
    QString message;   // "Trade Imported Successfully", or why the file was left
};

// Loads one file in one transaction; a refused line, named with the file, leaves nothing of
// the file, and so does a file without a data line.
NcdexFileResult importNcdexFile(Session& session, const QString& path);
// Every file of the folder in name order.
std::vector<NcdexFileResult> importNcdexFolder(Session& session, const NcdexImportOptions& options);
// One line per file, then "File imported Successfully" when every file was.
QString folderSummary(const std::vector<NcdexFileResult>& results);

}  // namespace ncdex
}  // namespace tamvex
