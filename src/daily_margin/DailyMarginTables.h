// The daily margin run's own tables: the requirement and deposit rows per date, exchange,
// client and trading code, the early pay-in work table, and the back-office columns the run
// reads that an older back office may lack. MARGIN_BAL is core's kMarginBal.
#pragma once

#include "core/schema/OwnTable.h"
#include "core/schema/work_tables/TempTable.h"

namespace tamvex {
class Session;
}

namespace tamvex::dmargin {

extern const OwnTable kMarginDeposit;
extern const TempTable kEpiCalc;
extern const OwnColumns kPartyTrnBounce;
extern const OwnColumns kVouFileBounce;
extern const OwnColumns kFoMarginDelv;
extern const OwnColumns kSubClientType;

// Makes sure of MARGIN_BAL, MARGIN_DEPOSIT, PEAK_MAX_NEW, SLB_MG02, MARGIN_CLMG02 and the
// columns above (schema upkeep: before the run's transaction).
void ensureDailyMarginTables(Session& session);

}  // namespace tamvex::dmargin
