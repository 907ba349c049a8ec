// The rows of one date of an imported file in an owner's table.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
class Session;
struct OwnTable;
}  // namespace tamvex

namespace tamvex::daily {

// Clears the date's rows (WDATE) of the owner's table for the run `what`, inside the
// caller's transaction; the caller then stores the file's rows.
void replaceDateRows(Session& s, const OwnTable& table, const QString& what, const QDate& date);

}  // namespace tamvex::daily
