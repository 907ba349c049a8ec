// The client collateral end of day's own tables and columns.
//
//   CASH_ALLOCATE_COLL  the firm's own collateral with the clearing corporations per date, in
//                       CASH_ALLOCATE's layout (WDATE, EXCHANGE, S_CASH..., BANKBALANCE, S_FD...,
//                       S_FUNDED_BG..., S_NONFUNDED_BG...), one row per date
//   PARA.MARGIN_INCR_PER  the percentage the end-of-day Calc raises each latest margin by
//   UCC_SEGMENT         (CODE, SEG) the segments a client keeps active; kept outside the program
//   LATEST_MARGIN       the latest margin imports' rows (per date, client code and segment);
//                       MARGIN_P the margin after the increment, written by Calc
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex::daily {

// Built on first use from CASH_ALLOCATE's layout (safe whatever the order of static set-up).
const OwnTable& cashAllocateColl();
extern const OwnColumns kMarginIncrement;
extern const OwnTable kUccSegment;
extern const OwnTable kLatestMargin;

}  // namespace tamvex::daily
