// The clearing member's report rows of the period: the staged values of each day grouped per
// party, kind and account type over the party map, and the period's EN_DAILY_REP rows (the
// standard 65-field run adds a zero row per custodial participant of the CP master). The
// "New" run then builds the first day's EN_DAILY_REPORT, the report as submitted: the computed
// rows less the pairs the firm marks, plus the firm's own rows.
#pragma once

#include <QStringList>

namespace tamvex::daily {

class CalcRun;

namespace assembly {

// The staging tables of the clearing-member collector.
const QStringList& clearingMemberStagingTables();

void buildClearingMemberReportRows(CalcRun& run);

}  // namespace assembly
}  // namespace tamvex::daily
