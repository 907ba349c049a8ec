// The active-client table MAXTRDATE: the codes of the clients with a money-ledger entry,
// or a client-side securities movement, in the twelve months up to a date. The holding
// statements of the client firm Kavro rebuild it once per exported date.
//
// The table belongs to the connection that builds it (a temporary table read by its bare
// name MAXTRDATE), so two workstations never share it. One column, CODE, each code once.
#pragma once

#include <QDate>

namespace tamvex {

class Session;

namespace exports {

inline constexpr const char* kActiveClientTable = "MAXTRDATE";

// The date twelve calendar months before `date` (29-02-2024 gives 28-02-2023).
QDate yearAgo(const QDate& date);

// Rebuilds the table from `from` to `to`, both included. An invalid `from` (the date box
// was never left) leaves the table empty. DbError on failure.
void MAXTRDATE(Session& session, const QDate& from, const QDate& to);

}  // namespace exports
}  // namespace tamvex
