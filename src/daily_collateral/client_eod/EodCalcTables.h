// The Calc's tables that "Show" reads.
//
//   EN_COLL_NETBAL         each client's net balance and margin shortage of a date
//   ALLOCATION_COLL_MRG    the clients' requirements and first pass (ALLOCATION_MRG's layout with
//                          CLR_BAL after DEPO_D)
//   ALLOCATION_COLL_MRG_1  the second pass (ALLOCATION_MRG_1's layout)
//   ALLOCATION_COLL_PRO, _PRO_1  the firm's row of a date (ALLOCATION_PRO's layout)
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex::daily {

extern const OwnTable kEnCollNetbal;
const OwnTable& allocationCollPro();
const OwnTable& allocationCollPro1();
const OwnTable& allocationCollMrg();
const OwnTable& allocationCollMrg1();

}  // namespace tamvex::daily
