// Schema changes written once for both engines.
//
// Column texts are the program's own Oracle-typed definitions, never user input:
// "PAR_CODE VARCHAR2(10), AMOUNT NUMBER(15,2) DEFAULT 0, TR_DATE DATE"; they are mapped
// per engine by dialect::ddl. Every owner, table, column and index name passes Ident.
//
// Temporary work tables belong to the connection that creates them and vanish when it
// closes; SQL refers to them by their bare name (no owner), and Catalog finds them under
// any owner.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/Db.h"

namespace tamvex::ddl {

// CREATE TABLE OWNER.TABLE (columns).
void createTable(Db& db, const QString& owner, const QString& table, const QString& columns);
// Creates the table when Catalog does not find it; true when it was missing. One that
// another workstation creates meanwhile is no error.
bool ensureTable(Db& db, const QString& owner, const QString& table, const QString& columns);

// ALTER TABLE ... ADD COLUMN; `type` may carry a DEFAULT clause ("VARCHAR2(1) DEFAULT 'N'").
void addColumn(Db& db, const QString& owner, const QString& table, const QString& column, const QString& type);
// Adds the column when Catalog does not find it; true when it was missing. One that
// another workstation adds meanwhile is no error.
bool ensureColumn(Db& db, const QString& owner, const QString& table, const QString& column,
                  const QString& type);

// May this connection change the layout of OWNER.TABLE: own it (or be a member of the role
// that does) when it exists, create tables in the owner's schema when it does not. Always
// true on SQLite. A workstation login that only reads and writes rows may not.
bool mayChange(Db& db, const QString& owner, const QString& table);

// Gives a column a wider type (a longer VARCHAR2, more digits of NUMBER; text to a number
// when every value it holds reads as one). PostgreSQL
// changes the column's type; SQLite does not enforce lengths or precisions, so there the
// column only has to exist (DbError when it does not) and its declared type stays.
void widenColumn(Db& db, const QString& owner, const QString& table, const QString& column, const QString& type);

// Removes every row: TRUNCATE on PostgreSQL, DELETE on SQLite; the table's whole key is locked
// first (KeyLock.h) until the caller's transaction, or its own, ends.
void truncate(Db& db, const QString& owner, const QString& table);

// CREATE TABLE OWNER.TABLE AS <select>, with the select's binds.
void createTableAs(Db& db, const QString& owner, const QString& table, const QString& select,
                   const Binds& binds = {});

// DROP TABLE IF EXISTS OWNER.TABLE.
void dropTable(Db& db, const QString& owner, const QString& table);

// CREATE INDEX IF NOT EXISTS: an index of the owner on OWNER.TABLE (columns). `skipEmptyFirst`:
// only the rows whose first column is set (a column empty on nearly every row, which the
// planners then judge by its set values alone).
void createIndex(Db& db, const QString& owner, const QString& index, const QString& table,
                 const QStringList& columns, bool skipEmptyFirst = false);
// The same, UNIQUE when `unique` (a table whose rows repeat the key fails with DbError).
void createIndex(Db& db, const QString& owner, const QString& index, const QString& table,
                 const QStringList& columns, bool skipEmptyFirst, bool unique);

// Like createIndex, for a table that others keep writing: on PostgreSQL CREATE INDEX
// CONCURRENTLY (outside any transaction; DbError inside one), after dropping an index of
// that name that an interrupted build left invalid. A unique index whose rows repeat a key
// fails with DbError and leaves nothing behind. SQLite builds it as createIndex does.
void createIndexConcurrently(Db& db, const QString& owner, const QString& index, const QString& table,
                             const QStringList& columns, bool unique = false, bool skipEmptyFirst = false);
// PostgreSQL: an index of the owner that an interrupted CONCURRENTLY build left unusable.
bool indexInvalid(Db& db, const QString& owner, const QString& index);

// This connection's temporary work tables.
void createTempTable(Db& db, const QString& table, const QString& columns);
void createTempTableAs(Db& db, const QString& table, const QString& select, const Binds& binds = {});
void truncateTemp(Db& db, const QString& table);
void dropTempTable(Db& db, const QString& table);  // when it exists
// An index of this connection's temporary table (dropped with the table).
void createTempIndex(Db& db, const QString& index, const QString& table, const QStringList& columns);

// Planner statistics of a table that a run has just filled or emptied in bulk (ANALYZE on
// PostgreSQL), so that the statements reading it next plan for its real size. Nothing on
// SQLite, whose planner goes by its indexes and whose ANALYZE reads the whole table. `owner`
// empty: this connection's temporary table.
void analyze(Db& db, const QString& owner, const QString& table);

// Sort and hash memory for the statements of the open transaction of a heavy run, so that
// its large groupings and sorts stay in memory: PostgreSQL's work_mem, set with SET LOCAL
// (it ends with the transaction). Nothing on SQLite, whose sorts are not bounded that way.
void workMemory(Db& db, int megabytes);

}  // namespace tamvex::ddl
