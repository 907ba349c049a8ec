// The latest margin screen's tables that the client collateral end of day reads (they are
// filled by the "Latest Margin" imports). One definition each, full layout; LATEST_MARGIN is in
// ClientEodTables.h.
//
//   COLL_MARGIN  (WDATE, CMCODE, TMCODE, TMNAME, CODE, CASH, SEGMENT, ACTUAL_CODE, MINI_MRG,
//                CASH_OTH, NON_CASH, SHORT_ALLO)  the cash the clearing corporation reports as
//                allocated per date, client and segment
//   EN_SA        (WDATE, SN_NO, CODE, MIN_MRG, TOTAL_CASH, TOTOAL_NONCASH, EXCESS_COLL, TOT_VAL,
//                SHORT_ALLO, SEGMENT)  the imported segment-allocation file per date and segment
//   EN_NMASS     (WDATE, ACTUAL_CODE, CODE, CASH, NONCASH, TOTAL_MARGIN, FILENAME, SEGMENT)  the
//                clearing corporation's collateral and margin per date, client and segment
//   EN_ASMOTM    (WDATE, ACTUAL_CODE, CODE, MARGIN, FILENAME, SEGMENT)  additional (ASM/OTM)
//                margins per date and client
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex::daily {

extern const OwnTable kCollMargin;
extern const OwnTable kEnSa;
extern const OwnTable kEnNmass;
extern const OwnTable kEnAsmotm;

}  // namespace tamvex::daily
