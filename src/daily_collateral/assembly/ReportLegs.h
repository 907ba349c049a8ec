// The selections that feed VEVEVED_FIN from the staging tables on the capital-market and on
// the commodity database: the client selections, then the broker's own (pro) selections.
// Legs whose staging table is not among `staged` (the data source lacks it, or it holds no row
// of the period) are left out.
#pragma once

#include <QString>
#include <QStringList>
#include <set>
#include <vector>

#include "daily_collateral/assembly/AssemblySql.h"

namespace tamvex::daily {

class CalcRun;

namespace assembly {

// This connection's table of the parties that the client selections keep on the capital
// market: code, kind and client type (TM_STATUS, "C" when empty). Written once a run by
// selectParties, before the legs are read, so that each leg joins it rather than the wide
// client master.
inline constexpr const char* kSelectedParties = "ASM_PARTIES";
void selectParties(CalcRun& run);

// The staging tables that the legs read, as the collectors name them.
const QStringList& capitalMarketStagingTables();

// Identity columns PAR_CODE, KIND, WDATE, EXCH, ACTYPE (and A52 on the 65-field screen), fields
// A9 to A65 (A51). KIND "P": the party's rows, reported under its exchange code, name and PAN
// from PARTYMST; "X": rows reported as (code, code, empty, empty), those of the broker's own
// codes and of parties whose master says just that.
std::vector<Leg> capitalMarketLegs(CalcRun& run, SqlParams& p, const std::set<QString>& staged);
// The same identity with the party code as UCC code, fields A9 to A51.
std::vector<Leg> commodityLegs(CalcRun& run, SqlParams& p, const std::set<QString>& staged);

}  // namespace assembly
}  // namespace tamvex::daily
