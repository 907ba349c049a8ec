// The demo firm's client registrations: one snapshot of UCC_CODE, made from the clients'
// exchange rows as the exchanges' registration files would give it.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
class Db;

// Adds the registrations of every client's exchange for the date (set-based); returns the rows.
qint64 addDemoRegistrations(Db& db, const QString& owner, const QDate& date);

}  // namespace tamvex
