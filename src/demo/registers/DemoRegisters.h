// The demo rows of the inspection registers: the exchange's registrations of a few clients
// carrying an older mobile number (the UCC match lists them) and the clients' risk
// categories; the funding disclosure's bill amounts and settlement rates of the last month.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
class Db;

// After the registrations of `lastListed` are in; returns the rows written.
qint64 addRegisterDemoRows(Db& db, const QString& owner, const QDate& lastListed);

}  // namespace tamvex
