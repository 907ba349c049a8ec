// The capital-market collector of the 65-field and 51-field screens (fin_ALL): one report
// date's staging rows from the capital-market back office, with the currency and commodity
// back offices over their links, ending with the broker's own collateral. The 65-field screen
// adds the MTF tables, takes "NG" settlements for its rate date and the cash-market bills
// numbered exactly "DLV"; the 51-field screen takes "NN" settlements, every bill whose number
// begins "DLV", and its firm switches (Zembo's margin balances, Xantor's pool).
#pragma once

namespace tamvex::daily {

class CalcRun;
class Prerequisites;

namespace staging {

class StagingRun;

// The whole run for run.reportDate(); sets run.settDate and run.rateDate.
void collectCapitalMarket(CalcRun& run);
// What it reads beyond the back office's own tables.
void requireCapitalMarket(const CalcRun& run, Prerequisites& p);

// The money side and the securities side, in the run's order (internal to the run).
void capitalMarketMoney(StagingRun& r);
void capitalMarketSecurities(StagingRun& r);

}  // namespace staging
}  // namespace tamvex::daily
