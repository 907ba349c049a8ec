// What the quarterly settlement file reads in the demo firm beside the settled clients: the
// amount paid at each settlement, taken from the client's bank payments of that day, and the
// back office's log of the settlement statements sent, one per settlement of a client.
#pragma once

#include <QString>

namespace tamvex {

class Db;

// Rows written.
qint64 addQuarterlyDemoRows(Db& db, const QString& owner);

}  // namespace tamvex
