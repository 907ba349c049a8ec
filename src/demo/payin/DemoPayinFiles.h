// The demo rows the pay-in files read beyond what the pay-in demo gives: the firm's
// beneficiary accounts (CUSPA, POOL01, BEN01) as parties with their NSDL account, the
// stations' second CDSL accounts, the firm's CDSL operator id and the exchange scrip list.
#pragma once

#include <QString>

namespace tamvex {
class Db;

// After the stations, PARA and the scrips are in; fills only what is still empty. Returns the
// rows changed or added.
qint64 addPayinFilesDemoRows(Db& db, const QString& owner);

}  // namespace tamvex
