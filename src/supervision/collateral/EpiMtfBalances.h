// Balances of the clients' side accounts per as-on date: early pay-in money (E_CODE) and
// the margin-trading-funding and collateral accounts (EN_MTFCOLL). The PRO codes of the
// options are left out of both. Each date is replaced by a delete and an insert in one
// transaction; DbError on failure, with the date's earlier rows in place.
#pragma once

namespace tamvex {

class Session;
struct BalanceOptions;

// Per account code: credit less debit of the owner's ledger rows up to the date on the
// early pay-in account "E-" + code whose CHQNO is "EPI". No other client filter applies.
void ECODEBAL(Session& session, const BalanceOptions& options);

// Per client: credit less debit up to the date on its MGNCODE (MTF) and its COLLCODE
// (COLL) accounts, margin scrip codes left out; clients as the client balances take them
// (group, name prefixes, PAN, mobile, e-mail, TM branch, closed, custodial, disabled).
void MTFBAL(Session& session, const BalanceOptions& options);

}  // namespace tamvex
