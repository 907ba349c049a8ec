// The demo rows of the register of securities: holdings brought forward into the year for a
// few clients, depository receipts and deliveries (scroll-dated, with the counterparty
// account), and the depository account each security deposit came from.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
class Db;

// After the securities ledger and the deposits are in; `days` the demo's trading days.
qint64 addSecurityRegisterDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days);

}  // namespace tamvex
