// Stock entries for the stock ledger, statement and reconciliation: purchases delivered to
// and sales received from a few clients, the exchange's pay-out into and pay-in from the
// clearing bank, and a short delivery the broker holds, in the first settlement of the
// calendar (the one the ledger opens on) and the NG settlements of the last five days.
#pragma once

#include <QString>
#include <QtGlobal>

namespace tamvex {

class Db;

// Rows written.
qint64 addStockLedgerDemoRows(Db& db, const QString& owner);

}  // namespace tamvex
