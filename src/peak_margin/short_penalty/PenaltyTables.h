// The peak-short penalty's own tables.
//
//   PEAKPEN_SHORT      (TDATE, CLIENTCD, PEAK_CLRBAL, PEAKMGN, VALUE, COM_VALUE, CASH_VALUE_T,
//                       CONS_STK, CONS_FIN, SHORT, FDR)  the short clients of each calculated date
//   PEAKPEN_SHORT_CAL  the same rows; a row of today tells the login that today was calculated
//   PENALTY_MST        (CODE, CHRG, PEN_YN)  the yearly penalty rate per client code, "ALL" the default
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex::peak {

extern const OwnTable kPeakPenShort;
extern const OwnTable kPeakPenShortCal;
extern const OwnTable kPenaltyMst;

}  // namespace tamvex::peak
