// Real-date client balances: the table DRCRCODE_REAL for one as-on date.
#pragma once

namespace tamvex {

class Session;
struct BalanceOptions;

// As DRCRCODE, into DRCRCODE_REAL, with the bank vouchers of the client's own ledger and of
// the currency ledger counted by their real date (REALDATE) instead of their posting date;
// for the firm Kavro its MTF accounts get rows of their own. Delete and insert are one
// transaction; DbError on failure, with the date's earlier rows in place.
void DRCRCODE_REAL(Session& session, const BalanceOptions& options);

}  // namespace tamvex
