// Tables of clients' money that later screens share: the back office's settled clients with
// the balances of each settlement, and the firm QZE's margin deposit and withdrawal vouchers.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex {

// One row per client (CODE) and date on which its running account was settled, with the
// balances of that settlement; rows come from the back office, whose schema takes the layout.
extern const char* const kCmSettledClientsLayout;
extern const OwnTable kCmSettledClients;
// Vouchers per date (WDATE) and margin account (CLIENTCD); POST_FLAG "Y" once the bank's
// response has been posted.
extern const OwnTable kQzeVou;

}  // namespace tamvex
