// What the NRI contract note and the client trade file screens read in the demo firm: a few NRI
// clients' trades of the day with their STT, bill, contract, scrip summary and PIS bank rows,
// and the side of each F&O trade.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

// Rows written or filled.
qint64 addNriDemoRows(Db& db, const QString& owner, const QDate& today);

}  // namespace tamvex
