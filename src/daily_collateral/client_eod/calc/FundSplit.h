// The fixed-deposit and guarantee split of the client end of day (CALC4 with its CALC5 steps):
// each client's placements of both passes summed per segment into ALLOCATION_COLL_MRG_2, then
// split into the share the firm's fixed deposits of the segment back, the share its funded
// guarantees back and the rest (DEPO_REM), the pools of CASH_ALLOCATE_COLL running down from
// client to client in code order (CM, FO, CD .. SLB; MCX, NCDEX, ICEX on the commodity
// database). The margin detail's split, each pool lowered on 15 significant digits.
#pragma once

#include <QDate>

#include "daily_collateral/client_eod/calc/SecondPass.h"

namespace tamvex::daily {

// Inserts the date's ALLOCATION_COLL_MRG_2 rows (the caller has removed the old ones inside its
// transaction). Without a CASH_ALLOCATE_COLL row for the date the rows keep their sums alone.
qint64 calc4(Session& session, const QDate& date, bool commodity, const StagedClients& firstPass, const SecondPass& second);

}  // namespace tamvex::daily
