// The Report New collector: the date's SG_BAL (balances, the clearing corporations' cash
// allocation and a peak balance per client) and SG_STK (margin-pledged securities with the
// quantities of the clearing corporations' pledge statements).
#pragma once

namespace tamvex::daily {

class CalcRun;
class Prerequisites;

namespace staging {

// Sets run.settDate and run.rateDate.
void collectSnapshot(CalcRun& run);
void requireSnapshot(const CalcRun& run, Prerequisites& p);

}  // namespace staging
}  // namespace tamvex::daily
