// The client collateral end of day's own tables and columns.
//
//   CASH_ALLOCATE_COLL  the firm's own collateral with the clearing corporations per date, in
//                       CASH_ALLOCATE's layout (WDATE, EXCHANGE, S_CASH..., BANKBALANCE, S_FD...,
//                       S_FUNDED_BG..., S_NONFUNDED_BG...), one row per date
//   PARA.MARGIN_INCR_PER  the percentage the end-of-day Calc raises each latest margin by
//   UCC_SEGMENT         (CODE, SEG) the segments a client keeps active; kept outside the program
//   LATEST_MARGIN       the latest margin imports' rows (per date, client code and segment);
//                       MARGIN_P the margin after the increment, written by Calc
//   EN_COLL_NETBAL      (WDATE, CODE, MARGIN, RPLG, BAL, EPI, PLG_RPLG, CUSA, POOL, TOTAL, CLR_BAL,
//                       MARGIN_REQ, NET_DEPO, MARGIN_SHORTAGE)  each client's net balance and margin
//                       shortage of a date
//   ALLOCATION_COLL_PRO, _PRO_1   the firm's row of a date, in ALLOCATION_PRO's layout
//   ALLOCATION_COLL_MRG           the clients' requirements and first pass, ALLOCATION_MRG's layout
//                                 with CLR_BAL after DEPO_D
//   ALLOCATION_COLL_MRG_1, _MRG_2 the second pass and the split, ALLOCATION_MRG_1's and _2's layouts
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex::daily {

// Built on first use from CASH_ALLOCATE's layout (safe whatever the order of static set-up).
const OwnTable& cashAllocateColl();
extern const OwnColumns kMarginIncrement;
extern const OwnTable kUccSegment;
extern const OwnTable kLatestMargin;
extern const OwnTable kEnCollNetbal;

// The end of day's allocation tables, built on first use from the margin detail's layouts.
const OwnTable& allocationCollPro();
const OwnTable& allocationCollPro1();
const OwnTable& allocationCollMrg();
const OwnTable& allocationCollMrg1();
const OwnTable& allocationCollMrg2();
// The five in the order the screen's load makes them: MRG, MRG_1, MRG_2, PRO, PRO_1.
void ensureAllocationCollTables(Session& session);

}  // namespace tamvex::daily
