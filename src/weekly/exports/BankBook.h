// The bank book files "Bank_Book_<code>.txt": for one of the firm's bank accounts, the
// balance brought forward and every entry of a period, each with the client it was made
// for, the payment or receipt, a running balance and a purpose label.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tamvex {

class Session;

namespace exports {

struct BankBookOptions {
    QDate from, to;                 // the period, both days included
    bool reportingHeading = false;  // "For Reporting Purpose Holding/BankBook": six heading lines
};

// The purpose label of a row, from its voucher number and the client's master groups
// (empty when the entry has no client master row).
QString bankBookPurpose(const QString& voucherNo, const QString& groupLevel3, const QString& groupCode);

// The file name of an account's bank book.
QString bankBookFileName(const QString& bankCode);

// The bank accounts that Export writes: the owner's accounts of the group "Bank Accounts",
// only `chosenCode` when it is not empty.
QStringList bankBookAccounts(Session& session, const QString& chosenCode);

// Writes one account's bank book into the folder (replacing it; UTF-16 with a byte-order
// mark, CR LF). Returns the path, or empty text for an account without rows (nothing is
// written then). A failure leaves an earlier file as it was.
QString writeBankBook(Session& session, const QString& bankCode, const BankBookOptions& options, const QString& folder);

// Every account's bank book: the accounts written, and "<code>: <error>" for each account
// whose file could not be written.
struct BankBooksResult {
    QStringList written;   // paths, in account order
    QStringList failures;
};
BankBooksResult writeBankBooks(Session& session, const QStringList& accounts, const BankBookOptions& options,
                               const QString& folder);

}  // namespace exports
}  // namespace tamvex
