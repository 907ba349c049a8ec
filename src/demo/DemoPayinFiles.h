// The demo rows the pay-in files read beyond the pay-in rows: the clearing member's business
// partner ids and CDSL pool accounts of the NSE and BSE stations, the firm's CDSL operator id,
// the back office's pay-in batch counter (BATCHNO) and the exchange scrip list (NODFILE).
#pragma once

#include <QString>

namespace tamvex {
class Db;

// After the stations, PARA and the scrips are in; fills only what is still empty. Returns the
// rows changed or added.
qint64 addPayinFilesDemoRows(Db& db, const QString& owner);

}  // namespace tamvex
