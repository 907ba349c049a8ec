#include "peak_margin/short_penalty/PenaltyTables.h"

namespace tamvex::peak {

namespace {
const char* const kShortLayout =
    "TDATE DATE, CLIENTCD VARCHAR2(20), PEAK_CLRBAL NUMBER(14,2), PEAKMGN NUMBER(14,2), VALUE NUMBER(14,2),"
    " COM_VALUE NUMBER(14,2), CASH_VALUE_T NUMBER(14,2), CONS_STK NUMBER(14,2), CONS_FIN NUMBER(14,2),"
    " SHORT NUMBER(14,2), FDR NUMBER";
}

const OwnTable kPeakPenShort{"PEAKPEN_SHORT", kShortLayout, {{"PEAKPEN_SHORT_IX1", "TDATE, CLIENTCD"}}, "PENALTY Show"};
const OwnTable kPeakPenShortCal{"PEAKPEN_SHORT_CAL", kShortLayout, {{"PEAKPEN_SHORT_CAL_IX1", "TDATE"}}, "PENALTY Show"};
const OwnTable kPenaltyMst{"PENALTY_MST", "CODE VARCHAR2(20), CHRG NUMBER(14,2), PEN_YN VARCHAR2(1)",
                           {{"PENALTY_MST_IX1", "CODE"}}, "Penalty Master"};

}  // namespace tamvex::peak
