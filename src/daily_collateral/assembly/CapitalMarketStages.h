// The later stages of the capital-market report rows of the date D: EN_DAILY_REPORT with the
// segment allocation's allotments, EN_DAILY_REPORT_1 with the day's netting moves, and
// EN_DAILY_REPORT_FINAL with the peak's moves, the "CC01" cash option, the final filter, the
// 01SEP2023 clean-up and the firm and pro fix-ups. Each replaces the date's rows of its table.
// An allocation table that the data source lacks counts as holding no rows.
#pragma once

namespace tamvex::daily {

class CalcRun;

namespace assembly {

void buildAllocatedRows(CalcRun& run);
void buildNettedRows(CalcRun& run);
void buildFinalRows(CalcRun& run);

}  // namespace assembly
}  // namespace tamvex::daily
