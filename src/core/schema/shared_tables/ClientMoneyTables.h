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
// response has been posted. ROW_ID addresses a voucher: every row gets its own from the
// sequence QZE_VOU_ROW_ID.
extern const OwnTable kQzeVou;
// The bank's answers to the margin instruction files, one row per line of a response file
// (FILENAME, FILETYPE "Debit" or "Credit"); POST "Y" once posted. Rows are never deleted.
extern const OwnTable kMarginResp;

class Session;
// ensureTable for the vouchers, then numbers the rows an older layout left without ROW_ID.
void ensureQzeVou(Session& session);
// The ROW_ID of a new voucher.
qint64 nextQzeVouRowId(Session& session);

}  // namespace tamvex
