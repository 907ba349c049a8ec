// The load of one date's rows of an imported file into an owner's table.
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/BulkLoader.h"

namespace tamvex {
class Session;
struct OwnTable;
}  // namespace tamvex

namespace tamvex::daily {

// Clears the date's rows of the owner's table for the run `what` (inside the caller's
// transaction) and gives the load options into that table; the caller adds the fields.
BulkLoadOptions replacingDateRows(Session& s, const OwnTable& table, const QString& what, const QDate& date);

}  // namespace tamvex::daily
