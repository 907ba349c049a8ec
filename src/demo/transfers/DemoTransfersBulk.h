// What the bulk transfer screen reads in the demo firm: shares that the firm's beneficiary
// account "BEN01" holds for one client in eight, three scrips each with a closing rate on the
// last trading day, and an F&O beneficiary account at NFO for the pool account "POOL01".
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

// Rows written. Clients, scrips, the firm's accounts and the last day's rates must be there.
qint64 addBulkTransferDemoRows(Db& db, const QString& owner, const QDate& lastDay);

}  // namespace tamvex
