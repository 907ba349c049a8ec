// The demo rows the share allocation reads: in the latest normal NSE settlement begun by the
// demo's day, unpaid pay-in obligations of three clients, and their margin-pledge and
// re-pledge entries (trading code, depository reference, demat account), so that Allocate on
// that day spreads them and SHOW lists re-pledge quantities to update.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
class Db;

// After the clients, their demat accounts, the scrips, the settlements and the securities
// ledger are in. The rows are dated by the last trading day; `today` picks the settlement as
// the screen does. Returns the rows written.
qint64 addShareAllocationDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days, const QDate& today);

}  // namespace tamvex
