// The demo pledges: stock received into the firm's beneficiary account BEN01, pledges of it
// to the pledge account PLG-NSE for a few clients on the last trading day and on the day the
// firm is made, and a release of part of one, so the pledge entry, its annexures and the
// pledge reports show rows on their default dates.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
class Db;

// Returns the rows written.
qint64 addPledgeDemoRows(Db& db, const QString& owner, const QDate& lastDay, const QDate& today);

}  // namespace tamvex
