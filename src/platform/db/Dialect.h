// What differs between the engines in SQL text that the program writes itself.
#pragma once

#include "platform/db/Db.h"

namespace tamvex::dialect {

// Maps Oracle column types in a CREATE TABLE / ALTER TABLE text to the engine's:
// VARCHAR2(n) -> VARCHAR(n), NUMBER(p,s) -> NUMERIC(p,s), NUMBER -> NUMERIC, DATE stays DATE.
// Text inside quotes is left alone.
QString ddl(Engine engine, const QString& oracleDdl);

// Put after a table name (and alias) in FROM to read the table in its stored order. SQLite's
// planner takes an index for a date range that covers most of a ledger and then visits the
// rows out of order, several times slower than the scan; PostgreSQL needs no hint.
QString fullScan(Engine engine);

// Put at the end of a subquery in FROM to have it run on its own, its rows then handed to the
// query around it. SQLite otherwise merges it into a grouping around it and plans the whole
// anew, at times from a small table through an index it builds for a large one; PostgreSQL
// needs no hint.
QString runApart(Engine engine);

// A column compared only as a filter, its indexes left out of the plan ("+column" on SQLite,
// whose planner otherwise takes an index that covers most of the table; PostgreSQL plans it
// itself).
QString filterOnly(Engine engine, const QString& column);

// The whole days from the date `earlier` to the date `later` (two SQL expressions of DATE
// values or date binds), as an integer expression.
QString daysBetween(Engine engine, const QString& later, const QString& earlier);

}  // namespace tamvex::dialect
