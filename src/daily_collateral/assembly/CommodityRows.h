// The commodity database's report rows of the period: the staging values grouped per client
// (or pro account) under its code at the exchange (PARTYMST_FIXES), and the period's
// EN_DAILY_REP rows, the report of that database. Under the 01SEP2023 rules closed accounts
// count, client rows need the registration of their own segment, and afterwards the all-zero
// rows of codes without activity in the last twelve months go.
#pragma once

namespace tamvex::daily {

class CalcRun;

namespace assembly {

void buildCommodityReportRows(CalcRun& run);

}  // namespace assembly
}  // namespace tamvex::daily
