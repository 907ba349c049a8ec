// The commodity back office's client balances by exchange for one as-on date.
#pragma once

namespace tamvex {

class Session;
struct BalanceOptions;

// Replaces the as-on date's rows of DRCRCODE (by posting date) and DRCRCODE_REAL (bank
// vouchers by their voucher's realisation date) with each client's own ledger of its
// exchange registrations plus its cash-margin and fixed-deposit accounts, the margin scrip
// codes F&OMAR, F&OMT and CDSMAR left out; then runs DRCR_COM over the same read of the
// ledger. For the firm Vandu a bank voucher of a listed ETAX_CLIENT code
// (Firms/VanduEtaxClients) or of the bank-transfer user (Firms/VanduTransferUserId) counts
// by its posting date, once. Each table in a transaction of its own; DbError on failure.
void rebuildCommodityBalances(Session& session, const BalanceOptions& options);

}  // namespace tamvex
