// The demo rows of the bank balance and ledger files: the account numbers and IFSC of the
// firm's bank accounts, and the option MTM table that the ledger file reads. (The saved
// supervision lines of the bank accounts come from the demo's supervision statements.)
#pragma once

#include <QString>

namespace tamvex {
class Db;

// Returns the rows changed.
qint64 addFinBankDemoData(Db& db, const QString& owner);

}  // namespace tamvex
