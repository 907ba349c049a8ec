// The demo pledges: stock received into the firm's beneficiary account BEN01, pledges of it
// to the pledge account PLG-NSE for a few clients on the fifth last and the last trading day,
// and a release of part of one on the last, so the pledge entry, its annexures and the pledge
// reports show rows.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
class Db;

// Returns the rows written.
qint64 addPledgeDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days);

}  // namespace tamvex
