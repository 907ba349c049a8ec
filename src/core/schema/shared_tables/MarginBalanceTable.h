// The daily margin computation's client balances: one row per client and run date (WDATE),
// with the deposit TOTAL and the peak base TOTAL_PEAK.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex {

extern const OwnTable kMarginBal;

}  // namespace tamvex
