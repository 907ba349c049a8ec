// What the payout voucher screen reads in the demo firm: the back office's per-client
// balances (CAPPCR) of a few clients with registered bank accounts, and a payout request file
// of those clients in the samples folder, for "Import(F9)".
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "demo/DemoImports.h"

namespace tamvex {

class Db;

// CAPPCR rows of the clients the request file names; rows written.
qint64 addPayoutDemoRows(Db& db, const QString& owner);

// "PAYOUT_REQUEST_<ddmmyyyy>.csv": one request per client of addPayoutDemoRows, each naming
// a bank account the client has registered.
std::vector<ImportSample> writePayoutSamples(Db& db, const QString& owner, const QString& folder, const QDate& date);

}  // namespace tamvex
