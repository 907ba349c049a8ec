// What the margin detail screen prepares when it opens: the tables its run writes and reads,
// the firm's switches and "PRO Client" codes from PARA, the balance table and the haircut rule.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "core/valuation/HoldingValuation.h"
#include "daily_collateral/chain/CalcRun.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily {

// ALLOCATION_SEQ's rows as the margin detail seeds a new table: ICEX 1 ... CM 9.
const std::vector<std::pair<QString, int>>& allocationSeqDefaults();

// SELFCC, ALLOCATION_SEQ and the four ALLOCATION_ tables in their full layouts, older layouts
// completed. ALLOCATION_SEQ gets its default rows only when this call creates it (an emptied
// table stays empty). Returns whether it was created.
bool ensureMarginDetailTables(Session& session);

// The haircut rule of pledged securities: RATE_VAR_NOELM for the firms Ulv and Dexo, else the
// EN_VARNEW rule when gEnVarNew is "Y", else RATE_VAR.
valuation::Haircut marginDetailHaircut(const Session& session);

struct MarginDetailSetup {
    QString proClient;  // PRO_CLIENT of PARA, the "PRO Client" box
    BalanceTable balanceTable = BalanceTable::Drcrcode;
    valuation::Haircut haircut = valuation::Haircut::RateVar;
};

// The whole load, in order: PARA's switches (gInclCom, gClientPostingDate, gEnVarNew; no PARA
// row keeps them), the separate databases, the tables, the balance table ("Y": DRCRCODE).
MarginDetailSetup loadMarginDetail(Session& session);

}  // namespace tamvex::daily
