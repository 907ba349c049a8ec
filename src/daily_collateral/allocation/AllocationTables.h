// The tables of the daily collateral segment allocation and netting: the requirements per
// client (day and peak), the working table of each allocation phase, the summary per client
// and segment that the report assembly reads, and the shortfall lists and netting results
// of the day and the peak. One definition each, full layout, indexed by date and code.
#pragma once

#include <vector>

#include "core/schema/OwnTable.h"

namespace tamvex::daily {

extern const OwnTable kAlloMrg;      // ALLO_MRG: the day's margin and uncovered requirement per client
extern const OwnTable kAlloPeakMrg;  // ALLO_PEAKMRG: the same for the peak margin

extern const OwnTable kAlloBal;     // ledger balance (A10) of clients with a requirement
extern const OwnTable kAlloBal1;    // ledger balance per report row of clients without one
extern const OwnTable kAlloPeak;    // peak part of the ledger balance (A12 less A11) per report row
extern const OwnTable kAlloEpi;     // early pay-in credit (A20)
extern const OwnTable kAlloEpi1;
extern const OwnTable kAlloCusa;    // unpaid securities (A19)
extern const OwnTable kAlloCusa1;
extern const OwnTable kAlloRplg;    // retained securities (A25, A26, A27; TP tells which)
extern const OwnTable kAlloRplg1;
extern const OwnTable kEnAlloAll;   // what every phase allocated, per client and segment

extern const OwnTable kEnShortCode;   // day: client segments short of a non-zero margin
extern const OwnTable kEnDailyShort;  // day: positions and moves of the clients short somewhere
extern const OwnTable kEnPeakCode;    // peak: as EN_SHORTCODE
extern const OwnTable kEnDailyPeak;   // peak: as EN_DAILY_SHORT

// The tables above, in the order they are made sure of.
const std::vector<const OwnTable*>& allocationTables();

// Makes sure of every table above in the owner's schema (full layouts; older layouts are
// completed and widened).
void ensureAllocationTables(Session& session);

}  // namespace tamvex::daily
