// The demo rows of the bank balance files: account numbers and IFSC of the firm's bank
// accounts, and the bank lines and net debtors and creditors that the supervision report
// saves per date (TRIAL_LIST) for the six days that end on the last trading day; the option
// MTM table that the ledger file reads.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
class Db;

// Reads the ledger once; returns the rows written.
qint64 addFinBankDemoData(Db& db, const QString& owner, const std::vector<QDate>& days);

}  // namespace tamvex
