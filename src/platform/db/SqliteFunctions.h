// Oracle-compatible SQL functions for SQLite connections (NVL, DECODE, TO_DATE, TO_CHAR,
// ROUND, ADD_MONTHS, INSTR, SUBSTR, LPAD, GREATEST, CONCAT, ...). Dates are 'yyyy-MM-dd'
// text. Numbers round in decimal terms (through their 15-significant-digit text).
// SQLite stores a whole NUMBER as an integer, so `a / b` can be integer division:
// write `a * 1.0 / b` where the fraction matters.
#pragma once

struct sqlite3;

namespace tamvex {

// Registers the functions on one connection; throws DbError on failure.
void registerOracleFunctions(sqlite3* db);

}  // namespace tamvex
