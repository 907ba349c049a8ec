// Client balances with margin accounts: the tables DRCRCODE_MARGIN and DRCRCODE_REAL_MARGIN
// for one as-on date (capital-market mode).
#pragma once

namespace tamvex {

class Session;
struct BalanceOptions;

// As DRCRCODE, into DRCRCODE_MARGIN, keeping the margin entries: the own ledger with every
// scrip code, the client's F&O daily margin account and the currency daily margin accounts
// booked under it. The rows are collected in this connection's DRCR_M_TEMP, then the date
// is replaced in one transaction; DbError on failure, with the date's earlier rows in place.
void DRCRCODE_MARGIN(Session& session, const BalanceOptions& options);

// As DRCRCODE_REAL, into DRCRCODE_REAL_MARGIN, with the margin entries as above; collected
// in this connection's DRCR_TEMP.
void DRCRCODE_REAL_MARGIN(Session& session, const BalanceOptions& options);

}  // namespace tamvex
