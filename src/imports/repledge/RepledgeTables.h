// The depository repledge holding tables: the staging table of the last load, the main
// table of every date's lines, and the securities-ledger style rows made from them.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex {

extern const OwnTable kRepledgeHoldStaging;  // REPLEDGE_HOLD_NSDL_TEMP
extern const OwnTable kRepledgeHold;         // REPLEDGE_HOLD_NSDL

// The staging and the main table, each with all its columns.
void ensureRepledgeHoldTables(Session& session);

// DEMATLGR_REPLEDGE: created when missing with the columns of the owner's DEMATLGR (no
// rows), indexed by date; listed with the ledger's layout.
extern const OwnTable kDematRepledge;
void ensureDematRepledge(Session& session);

}  // namespace tamvex
