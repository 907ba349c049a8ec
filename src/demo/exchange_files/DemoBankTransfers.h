// What the bank transfer and NCDEX trade imports read in the demo firm: the firm's bank
// ledger account marked with its broker id and segment, three clients' registered bank
// accounts, and the sample files (a bank transfer file; a folder of NCDEX trade files).
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

// Rows written.
qint64 addBankTransferDemoRows(Db& db, const QString& owner);
// The sample files, dated `today`, into the samples folder; files written.
int writeBankTransferSamples(const QString& folder, const QDate& today);

}  // namespace tamvex
