// What PostgreSQL's planner is given inside a heavy run's transaction: the settings of one
// statement, and statistics of the rows the run has just written. SQLite has neither; there
// the statement just runs and no statistics are gathered.
#pragma once

#include "platform/db/Db.h"

namespace tamvex {

// Planner settings (name and value) SET LOCAL while it lives and put back to their defaults
// when it goes: inside a transaction on PostgreSQL only; elsewhere it does nothing. The
// scoped settings below are each one of these.
class LocalSettings {
public:
    LocalSettings(Db& db, std::initializer_list<std::pair<const char*, QString>> settings);
    ~LocalSettings();
    LocalSettings(const LocalSettings&) = delete;
    LocalSettings& operator=(const LocalSettings&) = delete;

private:
    Db* db_ = nullptr;  // set while the settings are taken
    QStringList names_;
};

// Runs one grouping statement with its groups formed by sorting rather than hashing, and with
// `megabytes` of memory for each of its sorts (work_mem), so that a sort of every client's
// rows stays in memory. PostgreSQL's hashed grouping keeps a large state for each exact
// (NUMERIC) sum of each group: with the memory to hold them all it takes about ten times as
// long as sorting the rows, with less it spills them to disk. Needs an open transaction on
// PostgreSQL (the settings are SET LOCAL and put back after the statement).
qint64 execSortedGrouping(Db& db, const QString& sql, const Binds& binds, int megabytes);

// Runs one statement with `megabytes` of memory for each of its sorts and hashes (work_mem),
// the planner's own choice of grouping kept: a hashed grouping of every client's ledger rows
// that fits in memory instead of spilling its batches to disk. The setting is SET LOCAL and
// put back after the statement; outside a transaction the statement gets one of its own.
qint64 execWithWorkMemory(Db& db, const QString& sql, const Binds& binds, int megabytes);

// The same for the queries run while it lives (a result read to its end before it goes).
class SortedGrouping {
public:
    SortedGrouping(Db& db, int megabytes);
    SortedGrouping(const SortedGrouping&) = delete;
    SortedGrouping& operator=(const SortedGrouping&) = delete;

private:
    LocalSettings settings_;
};

// Joins by hashing while it lives: no nested loops. Grouped subqueries filtered on their sums
// are estimated at one row each, so PostgreSQL matches each row of one against every row of
// the other, a cost that grows with the product of their rows. Inside a transaction on
// PostgreSQL only (SET LOCAL, put back when it goes); elsewhere it does nothing.
class HashedJoins {
public:
    explicit HashedJoins(Db& db);
    HashedJoins(const HashedJoins&) = delete;
    HashedJoins& operator=(const HashedJoins&) = delete;

private:
    LocalSettings settings_;
};

// Joins the tables in the order the statement writes them while it lives. PostgreSQL has no
// statistics of the rows a grouped subquery gives (their codes, their segments), so it may join
// a small table to them first on a guessed few hundred rows and then look a large one up row by
// row; written in the right order, each join is planned on a sound estimate. Inside a
// transaction on PostgreSQL only (SET LOCAL, put back when it goes); elsewhere it does nothing.
class WrittenJoinOrder {
public:
    explicit WrittenJoinOrder(Db& db);
    WrittenJoinOrder(const WrittenJoinOrder&) = delete;
    WrittenJoinOrder& operator=(const WrittenJoinOrder&) = delete;

private:
    LocalSettings settings_;
};

// Joins by looking each row's partner up while it lives: no hashed or merged joins. For a few
// keys matched against a large indexed table (the control numbers of a period in the whole
// ledger) PostgreSQL still hashes the keys and reads the table whole. Inside a transaction on
// PostgreSQL only (SET LOCAL, put back when it goes); elsewhere it does nothing.
class IndexedLookups {
public:
    explicit IndexedLookups(Db& db);
    IndexedLookups(const IndexedLookups&) = delete;
    IndexedLookups& operator=(const IndexedLookups&) = delete;

private:
    LocalSettings settings_;
};

// Runs the scope's statements without JIT compilation, on this connection only: compiling a
// statement of many sets costs more than running it. The connection's own value comes back at
// the end, in or outside a transaction. Nothing changes on SQLite.
class WithoutJit {
public:
    explicit WithoutJit(Db& db);
    ~WithoutJit();
    WithoutJit(const WithoutJit&) = delete;
    WithoutJit& operator=(const WithoutJit&) = delete;

private:
    Db& db_;
    QString before_;  // empty on SQLite
};

// Runs one statement that picks a date's rows (a day's delete) through the table's date index.
// While a table holds only a few dates, PostgreSQL reads all of it for one of them; the index
// reads only that date's pages, which the table's growth does not change. Needs an open
// transaction on PostgreSQL (the setting is SET LOCAL and put back after the statement).
qint64 execThroughIndex(Db& db, const QString& sql, const Binds& binds);

// Runs one statement that reads its tables whole, in stored order, rather than through their
// indexes. For a filter that picks a few keys owning a large part of a table (the ledger rows
// of the bank accounts) PostgreSQL expects a handful of rows per key and fetches them page by
// page through the key's index, which reads much of the table at random. Needs an open
// transaction on PostgreSQL (the settings are SET LOCAL and put back after the statement).
qint64 execFullScan(Db& db, const QString& sql, const Binds& binds);

// Statistics of `columns` of a table (OWNER.TABLE) that the transaction has just filled with a
// date's rows, gathered before the statements that read them: without them the planner takes
// a date it has not seen for a handful of rows and looks each row's partner up one by one. A
// small sample is enough to see how many rows a date has. Left out, changing nothing, when
// they cannot be gathered at once: another run or the server's own upkeep holds the table's
// statistics lock (the transaction never waits for it).
void refreshStatistics(Db& db, const QString& table, const QStringList& columns);

}  // namespace tamvex
