// The second pass of the client end of day (CALC2 with its CALC3 steps): what the first pass
// left of each deposit, and the ledger money of codes without a requirement, placed with the
// firm's bank balance and then with each segment's open cash in ALLOCATION_SEQ order, each
// place serving the clients actively registered there on the date. The margin detail's pass
// (margin::runRemainingDeposit) with the end of day's differences: "M-"/"C-" codes of the
// balance table are seeded like any other, and each place's cash is lowered on 15 significant
// digits.
#pragma once

#include <vector>

#include "daily_collateral/margin_detail/passes/RemainingDeposit.h"
#include "daily_collateral/margin_detail/passes/StagedClients.h"

namespace tamvex::daily {

struct MarginDetailOptions;

// The clients the pass took up, in ascending code, and their ALLOCATION_COLL_MRG_1 rows.
struct SecondPass {
    std::vector<margin::RemainingClient> clients;
    std::vector<margin::RemainingRow> rows;
};

// `firstPass`: the date's ALLOCATION_COLL_MRG rows as the first pass left them. Rewrites
// UCC_CODE.ACTIVE_COUNT of the date and inserts the date's ALLOCATION_COLL_MRG_1 rows (the
// caller has removed the old ones inside its transaction).
SecondPass calc2(Session& session, const MarginDetailOptions& options, const StagedClients& firstPass);

}  // namespace tamvex::daily
