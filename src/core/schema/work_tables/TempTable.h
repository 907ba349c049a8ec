// Per-connection work tables. A run's scratch rows live in a TEMP table of the connection
// that writes them, named bare in SQL (never OWNER.TABLE), so two workstations never share
// one; like a global temporary table, its rows stay until they are emptied or the connection
// closes. Each table's layout and indexes are written once as a TempTable.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex {

struct TempTable {
    const char* name;    // "LONGTERMTEMP_M"
    const char* layout;  // Oracle types, as OwnTable
    std::vector<OwnIndex> indexes = {};  // made by indexTempTable, after the load
};

// Creates the table for this connection when it has none; keeps the rows of one it has.
void ensureTempTable(Db& db, const TempTable& table);
// ensureTempTable, then removes every row of this connection's table.
void emptyTempTable(Db& db, const TempTable& table);
// Creates the table's indexes that this connection's table lacks; called once the rows are in.
void indexTempTable(Db& db, const TempTable& table);

}  // namespace tamvex
