// The tables of the supervision statement: the saved trial lines, the stored statements,
// the mismatch list and the descriptions the bank grouping adds to the account master.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex {

// Trial lines per date, replaced as a whole by each save; RWNM keeps their order.
extern const OwnTable kTrialList;
// One statement row per date: the twelve items A to MF2.
extern const OwnTable kEnhSupervision;
// Bank vouchers whose posting and real dates fall on either side of a report day.
extern const OwnTable kMismatchTb;
// The per-exchange descriptions of a grouped account.
extern const OwnColumns kPartyMstGroupDescriptions;

}  // namespace tamvex
