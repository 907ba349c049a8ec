// What a PostgreSQL database needs before the program's SQL runs on it.
#pragma once

namespace tamvex {
class Db;

// Creates the orafce extension and the project's own Oracle-compatible functions
// when missing (idempotent; guarded by an advisory lock).
void installPostgresFunctions(Db& db);
// True when the database holds orafce and this program's functions (or newer ones): a
// connection then has nothing to install.
bool postgresFunctionsUpToDate(Db& db);

}  // namespace tamvex
