// The clearing corporations' client margin files as the margin file import loads them, one
// set of rows per MARGIN_DATE, and the empty copies of the same layouts that the
// supervision screen keeps for margin rows loaded from outside.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex {

extern const OwnTable kMarginMg02;     // NSE: records "10", "20" and "30"
extern const OwnTable kMarginMg02Mcx;  // MCX, layout of MARGIN_MG02: records "10" and "20"
extern const OwnTable kMarginBse;      // BSE: one row per client, settlement and scrip
extern const OwnTable kSlbMg02;        // securities lending margin, layout of MARGIN_MG02
extern const OwnTable kFoMarginMg17;   // layout of the back-office FOMARGIN

}  // namespace tamvex
