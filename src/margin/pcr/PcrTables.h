// The PCR tables: per client and processing date the figures of the client margin
// statement, DORVAPCR for NSE runs and DORVAPCR_BSE for BSE runs, and the per-connection
// list of the clients of the date being processed.
#pragma once

#include "core/schema/OwnTable.h"
#include "core/schema/work_tables/TempTable.h"

namespace tamvex {

class Session;

namespace margin {

extern const OwnTable kDorvaPcr;     // NSE runs
extern const OwnTable kDorvaPcrBse;  // BSE runs: margin, MTMVALUE, fobal and INITMARGIN stay 0
extern const TempTable kDorvaTemp;   // CLIENT_CODE of the date being processed

// Makes sure both PCR tables and ERROR_LOG have their layouts in the owner's schema (an older
// table gains INITMARGIN, SECURITYBAL and CURBAL, its rows holding NULL there).
void ensurePcrTables(Session& session);

}  // namespace margin
}  // namespace tamvex
