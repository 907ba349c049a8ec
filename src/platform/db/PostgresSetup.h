// What a PostgreSQL database needs before the program's SQL runs on it.
#pragma once

namespace tamvex {
class Db;

// Creates the orafce extension and the project's own Oracle-compatible functions
// when missing (idempotent; guarded by an advisory lock).
void installPostgresFunctions(Db& db);

}  // namespace tamvex
