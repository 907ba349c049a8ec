// The clients that count as active for a statement period: the per-connection table
// MAXTRDATE (one column CODE, each code once) that the statement run rebuilds before it
// lists its clients. Three builders, one per kind of run.
#pragma once

namespace tamvex {

class Session;

namespace statements {

struct StatementOptions;

// Capital market: deliveries, F&O, currency and commodity bills and holding-side movements
// in the one-year window (yearStart to the to date), ledger entries in the period, a
// non-zero balance before it, and bank vouchers still uncleared at its start.
void MAXTRDATE(Session& session, const StatementOptions& o);
// Capital market, "Only Ignore Disable with 0 Bal": every client of a "Sun..." group with
// a PAN except the disabled ones with a zero balance before the period, and the clients
// with ledger entries in the period.
void MAXTRDATE_DIS(Session& session, const StatementOptions& o);
// Commodity back office: commodity bills in the window and the ledger sets.
void MAXTRDATE_COM(Session& session, const StatementOptions& o);

}  // namespace statements
}  // namespace tamvex
