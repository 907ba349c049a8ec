// The commodity-database collector (fin_COM): one report date's staging rows from the
// commodity back office (the session's owner), its pledged securities valued at the NSE
// database's rates over the NSE link, ending with the broker's own collateral. The 65-field
// screen takes "NG" settlements for its rate date, the 51-field screen "NN"; without an NSE
// link the securities steps write nothing and the warehouse receipts are valued at the report
// date's rates.
#pragma once

namespace tamvex::daily {

class CalcRun;
class Prerequisites;

namespace staging {

// Sets run.rateDate.
void collectCommodity(CalcRun& run);
void requireCommodity(const CalcRun& run, Prerequisites& p);

}  // namespace staging
}  // namespace tamvex::daily
