// The allocation report file import: one exchange's report files of a date, read from a
// folder by the report's reader (AllocationReaders), replace the reader's rows of the date in
// one transaction under the date's lock. Every field is read to its column (the client, else
// the member code, never blank). A bad line, a file of another date, a file without a data
// line or a run that stored no row leaves the table as it was; files of no family are not
// read and are listed.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::allocation {

struct AllocationImportOptions {
    QString exchange;  // "NSE", "COM", "ICCL"
    QString report;    // "CC02", ...
    QString dateText;  // dd-mm-yyyy
    QString folder;
    std::function<void(const QString& path)> pathShown = {};                                    // the path box
    std::function<void(const QString& file, qint64 rowsBefore, qint64 row)> progress = {};   // every 1,000 rows
};

enum class AllocationImportOutcome {
    Imported,         // "File imported Successfully"
    DateMissing,      // "Date is Missing"
    NoReader,         // no reader for the exchange and report: nothing ran
    FolderMissing,    // nothing changed
    Refused,          // a setting is missing: said so, nothing changed
    WrongDate,        // " File Does not Belong to Given Date!": nothing changed
    NothingImported,  // no file gave a row: nothing changed, said so
};

struct AllocationImportResult {
    AllocationImportOutcome outcome = AllocationImportOutcome::Imported;
    qint64 rows = 0;
    QStringList skipped;  // files of no family, not read
};

// Runs the import. A bad line or a database error reaches the caller (ImportError naming the
// file and line, DbError) after everything was rolled back.
AllocationImportResult importAllocationFiles(Session& session, const AllocationImportOptions& options);

// Makes sure every table of the record counts exists.
void ensureAllocationTables(Session& session);

// The rows per table, segment and file of a date: WDATE, SEGMENT, FILENAME, IMPORTRECORD,
// sorted by segment and file name.
Result allocationRecordCounts(Session& session, const QDate& date);

}  // namespace tamvex::allocation
