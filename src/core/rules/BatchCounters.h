// Batch numbers of the files written for the depositories and the exchange's early pay-in.
//
// Two counters, of opposite conventions:
// - BATCH, the program's own table, holds the number of the last file written (transfer and
//   stock movement files, the Easiest on-market upload). It is made, by whichever export needs
//   it first, as a copy of BATCHNO's columns and rows with BATCHNO set to 100, so the first
//   file takes 101.
// - BATCHNO, the back office's table, holds the number of the next file (the pay-in files).
//   The number is read once and bound into what is written.
// A number is drawn inside the export's transaction under a lock, so two workstations never
// take the same one, and the counter moves only when that transaction commits.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "core/schema/OwnTable.h"
#include "platform/db/KeyLock.h"

namespace tamvex {
class Db;
class TextFile;

namespace batch_counters {

enum class Counter {
    Batch,    // BATCH: holds the last number written
    BatchNo,  // BATCHNO: holds the next number
};

// BATCH as the program needs it; made as a copy of BATCHNO (see ensureBatchTable).
extern const OwnTable kBatchTable;

// Makes BATCH when it is missing: BATCHNO's columns and rows, BATCHNO then 100 (one row of 100
// when BATCHNO holds none). An existing BATCH is left as it is. In the caller's transaction, or
// one of its own.
void ensureBatchTable(Db& db, const QString& owner);

// The number the next file would take, without taking it (a proposed file name). A missing or
// empty BATCH gives 101.
qint64 peekNumber(Db& db, const QString& owner, Counter counter);

// Takes the next number inside the caller's open transaction (std::logic_error without one),
// making BATCH first when needed. Another connection's draw waits for this transaction, as
// `wait` says; a rollback gives the number back. DbError when BATCHNO holds no row.
qint64 drawNumber(Db& db, const QString& owner, Counter counter, const LockWait& wait = {});

// One export that takes a number: `write` gets the number and returns the file it wrote, not
// yet committed (TextFile), or nullptr when there is nothing to write.
struct NumberedFile {
    qint64 number = 0;  // 0: nothing was written and no number was taken
    QString path;
};
using NumberedWriter = std::function<std::unique_ptr<TextFile>(qint64 number)>;

// Opens the transaction, draws the number, lets `write` fill the file (and mark its rows on
// `db`), renames the file into place, then commits. A failure before the commit leaves the
// counter and any earlier file as they were; a failed commit removes the renamed file. Must be
// called outside a transaction (std::logic_error otherwise), as only its own commit is final.
NumberedFile writeNumberedFile(Db& db, const QString& owner, Counter counter, const NumberedWriter& write,
                               const LockWait& wait = {});

// The same for a writer that puts its file in place itself, as its last step (a depository
// file writer), and returns the file's path, or an empty path when there is nothing to write.
using PlacedWriter = std::function<QString(qint64 number)>;
NumberedFile exportWithNumber(Db& db, const QString& owner, Counter counter, const PlacedWriter& write,
                              const LockWait& wait = {});

}  // namespace batch_counters
}  // namespace tamvex
