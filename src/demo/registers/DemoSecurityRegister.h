// The demo rows of the register of securities: holdings brought forward into the year for a
// few clients, depository receipts and deliveries (scroll-dated, with the counterparty
// account), and the depository account each security deposit came from.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
class Db;

// The control numbers the rows take (three movements of 25 clients).
constexpr qint64 kSecurityRegisterDemoPairs = 75;

// After the securities ledger and the deposits are in; `days` the demo's trading days. Each
// movement's two legs take the next control number.
qint64 addSecurityRegisterDemoRows(Db& db, const QString& owner, qint64& nextControl, const std::vector<QDate>& days);

}  // namespace tamvex
