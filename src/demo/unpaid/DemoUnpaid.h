// What the unpaid securities screen reads beyond the unpaid purchases kept in the account
// "CUSPA": one unpaid client in three pays for half of each unpaid purchase on its pay-in
// date, so those shares move out of "CUSPA" to the client again the same day.
#pragma once

#include <QString>

namespace tamvex {
class Db;

// After addSecuritiesDemoData; returns the rows added.
qint64 addUnpaidDemoRows(Db& db, const QString& owner);

}  // namespace tamvex
