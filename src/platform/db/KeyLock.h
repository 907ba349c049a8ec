// Locks that serialise two workstations' runs over the same rows until the transaction ends.
//
// Why: under PostgreSQL's READ COMMITTED two runs that each delete a key's rows and insert new
// ones both succeed and leave BOTH sets of rows: the second DELETE waits on the rows the first
// deleted, then skips them and never sees the first run's inserts. Taking a lock on the key
// inside the transaction, before the delete, makes the second run wait for the first to commit
// and then delete what it wrote. On SQLite every transaction already begins with the write lock
// (BEGIN IMMEDIATE), so a key lock there only checks that a transaction is open.
//
// Keys nest: "2026-12-11|NSE" is a part of "2026-12-11", which is a part of the whole table.
// A run takes its own key exclusively and every key above it shared, so it meets a run of the
// same key and a run of any key above or below it, and never a run of a sibling key.
#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex {

// A stable 64-bit key for a PostgreSQL advisory lock (FNV-1a over the UTF-8 text).
qint64 advisoryKey(const QString& text);

// How long to wait for a lock that another connection holds, and what to tell meanwhile.
struct LockWait {
    std::chrono::milliseconds timeout{std::chrono::minutes(2)};
    // Called about every poll interval while another connection holds the lock (not at all
    // when the lock is free): the caller shows that the run waits and keeps its window painted.
    std::function<void()> waiting;
    // Called once when the wait is over (the lock taken or the timeout reached), after at
    // least one call of `waiting`.
    std::function<void()> waitOver;
    std::chrono::milliseconds poll{std::chrono::milliseconds(200)};
    // The text of the LockTimeout thrown when the wait gives up (empty: one naming the scope).
    QString timeoutText;
};

// Thrown when the timeout passes while another connection holds the lock. The transaction it
// was taken in is left to the caller's Transaction to roll back, so nothing is changed.
class LockTimeout : public DbError {
public:
    using DbError::DbError;
};

// One lock on `scope`: exclusive (a run that replaces the key's rows) or shared (a run that
// replaces a part of what an exclusive holder replaces as a whole). Held until the current
// transaction ends; a transaction must be open (std::logic_error otherwise). Taking a lock the
// transaction already holds returns at once.
enum class LockMode { Exclusive, Shared };
void lockUntilCommit(Db& db, const QString& scope, const LockWait& wait = {}, LockMode mode = LockMode::Exclusive);

// Several locks asked for in one statement; those another connection holds are asked for again
// until they are free or the wait's timeout passes.
struct LockScope {
    QString scope;
    LockMode mode = LockMode::Exclusive;
};
void lockUntilCommit(Db& db, const std::vector<LockScope>& scopes, const LockWait& wait = {});

// The lock of one key of a table: shared on the table itself and on each key above `key` (its
// leading parts cut at '|'), exclusive on "table|key". An empty `key` locks the whole table
// exclusively. The table name is taken as written (OWNER.TABLE).
void lockTableKey(Db& db, const QString& table, const QString& key, const LockWait& wait = {});
// The locks of several (table, key) pairs, taken together as above.
using TableKey = std::pair<QString, QString>;
void lockTableKeys(Db& db, const std::vector<TableKey>& keys, const LockWait& wait = {});

// The key of a date ("yyyy-MM-dd"), or of a part of it ("yyyy-MM-dd|part").
QString dateKey(const QDate& date, const QString& part = {});

// The scope texts of each date from `from` to `to` ("yyyy-MM-dd"), in date order: a run that
// replaces a range locks each of its dates, so it also meets runs of a single date inside it.
QStringList dateKeys(const QDate& from, const QDate& to);

}  // namespace tamvex
