// NCDEX trade files: every file of a folder loaded by the bulk loader into this connection's
// staging table TR_TR01 and turned into buy and sell rows of NCDEX_TR02_TEMP, one transaction
// per file, with what became of each file.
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
    qint64 buyRows = 0, sellRows = 0;
    QString message;   // "Trade Imported Successfully", or why the file was left
};

// Loads one file in one transaction; a rejected line leaves nothing of the file.
NcdexFileResult importNcdexFile(Session& session, const QString& path);
// Every file of the folder in name order.
std::vector<NcdexFileResult> importNcdexFolder(Session& session, const NcdexImportOptions& options);
// One line per file, then "File imported Successfully" when every file was.
QString folderSummary(const std::vector<NcdexFileResult>& results);

}  // namespace ncdex
}  // namespace tamvex
