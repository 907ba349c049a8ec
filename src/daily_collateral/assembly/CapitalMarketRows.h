// The capital-market report rows of a date: the staging values of the period mapped onto the
// report fields per client (or the broker's own account), segment and MTF indicator in this
// connection's VEVEVED_FIN, and from there the period's EN_DAILY_REP rows with the member's
// and the clearing member's identities, the pro guarantee split and the firm Ilvar's fund
// cash. The 51-field screen writes A10 to A51 only and has no MTF rows.
#pragma once

#include <QString>

#include "daily_collateral/assembly/AssemblySql.h"

namespace tamvex::daily {

class CalcRun;

namespace assembly {

// The working table of the capital-market and commodity runs.
inline constexpr const char* kStagedReport = "VEVEVED_FIN";

// VEVEVED_FIN and the period's EN_DAILY_REP rows (every date from D to E replaced).
void buildCapitalMarketReportRows(CalcRun& run);

// The MTF rows that the assembly wrote for the date, with the prefix it added: a selection of
// PAR_CODE and EXCH over VEVEVED_FIN.
QString prefixedMtfRows();

}  // namespace assembly
}  // namespace tamvex::daily
