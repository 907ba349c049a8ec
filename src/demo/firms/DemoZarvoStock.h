// What the Zarvo stock screens read in the demo firm: depositories on the pledge ledger,
// re-pledges to the clearing corporations' accounts naming their pledges, the approved list,
// the CDSL holding file's re-pledges and the clearing corporation's allocation of the last day.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

// Rows written or filled.
qint64 addZarvoStockDemoRows(Db& db, const QString& owner, const QDate& lastDay);

}  // namespace tamvex
