// The clearing member's own tables: the collateral staged per date, party and segment, the
// warehouse-receipt detail, the reported history and the securities holdings per date.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex::clearing {

// FIN_EN_ZRV, TFIN_EN_ZRV, FDR_EN_ZRV, BG_EN_ZRV: one value per date, segment and party.
extern const OwnTable kFinEnZrv;
extern const OwnTable kTfinEnZrv;
extern const OwnTable kFdrEnZrv;
extern const OwnTable kBgEnZrv;
// Securities collateral per date, segment, party, share type and account type; FULL_VAL
// is the warehouse receipts' value before the haircut.
extern const OwnTable kStockEnZrv;
extern const OwnTable kStockEnZrvDetail;
// The rows of every cash-collateral and commodity file reported, per date.
extern const OwnTable kVevevedWeekly;
// Holdings per date, party, segment, type, ISIN and demat account (with rate and haircut).
extern const OwnTable kStkEnZrv;
extern const OwnTable kStkValEnZrv;

// The five staging tables (with FULL_VAL), the detail, the history, EN_CP and TM_MAST.
void ensureCollateralTables(Session& session);
// STK_EN_ZRV or STKVAL_EN_ZRV.
void ensureHoldingTable(Session& session, bool valued);

}  // namespace tamvex::clearing
