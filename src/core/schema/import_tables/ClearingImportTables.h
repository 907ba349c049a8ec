// The tables of the clearing statement and client registration imports: the collateral
// lines of a date, the exchanges' client registrations and the commodity clients' last
// trade dates. Other screens read them; each makes sure of the table it reads.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex {

// Per-date collateral lines, one per item number ORD 1 to 14.
extern const OwnTable kSupervision;
// Client registrations per exchange, segment and import date (TDATE).
extern const OwnTable kUccCode;
// Last trade dates of the commodity clients, replaced whole by each import.
extern const OwnTable kComSettledClients;

// The three tables, as the import screen makes sure of them when it opens.
void ensureClearingImportTables(Session& session);

}  // namespace tamvex
