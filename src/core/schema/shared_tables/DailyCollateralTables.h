// Tables that the daily collateral screens and the clearing-corporation allocation files
// share: the clearing member's client margin rows, the clients' option mark-to-market and
// the clearing corporations' repledge and collateral rows.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex {

// Client margin rows of the clearing member's margin file per MARGIN_DATE; loaded from
// outside the program.
extern const OwnTable kMarginClmg02;
// Option mark-to-market per client, contract and report date (WDATE).
extern const OwnTable kEnOptMtm;
// The clearing corporations' repledge and collateral values per date, segment and client.
extern const OwnTable kEnStockRplg;

}  // namespace tamvex
