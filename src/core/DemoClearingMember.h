// The demo rows of the clearing member's collateral files: custodial participant masters of
// the last week's days for each exchange, and the F&O trading members among the clients.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
class Db;

// Returns the rows written.
qint64 addClearingMemberDemoData(Db& db, const QString& owner, const std::vector<QDate>& days);

}  // namespace tamvex
