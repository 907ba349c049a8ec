// The per-date client balance tables (DRCRCODE, DRCRCODE_REAL, ...) that later runs read and
// do not build: a run that finds one missing names it and the run that makes it, instead of
// failing on the database's "no such table".
#pragma once

#include <QStringList>

namespace tamvex {

class Session;

// DbError naming the first missing table of the login owner.
void requireBalanceTables(Session& session, const QStringList& tables);

}  // namespace tamvex
