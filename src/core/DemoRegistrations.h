// The demo firm's client registrations: a snapshot of UCC_CODE per list date, made from the
// clients' exchange rows as the exchanges' registration files would give it.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
class Db;

// Adds the registrations of every client's exchange for each date (one set-based statement a
// date); returns the rows.
qint64 addDemoRegistrations(Db& db, const QString& owner, const std::vector<QDate>& dates);

}  // namespace tamvex
