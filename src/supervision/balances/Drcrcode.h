// Client ledger balance by exchange, by posting date: the table DRCRCODE for one as-on date.
#pragma once

namespace tamvex {

class Session;
struct BalanceOptions;

// Replaces the as-on date's rows of DRCRCODE with one row per client code: the client's
// ledger up to the date (margin scrip codes left out), the ledgers of its margin, F&O-link
// and (with gMgnFin "Y") MGN and collateral accounts booked under it, and its ledgers in the
// separate currency, commodity, F&O and BSE databases. Delete and insert are one
// transaction; DbError on failure, with the date's earlier rows in place.
void DRCRCODE(Session& session, const BalanceOptions& options);

}  // namespace tamvex
