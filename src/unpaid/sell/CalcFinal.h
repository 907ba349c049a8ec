// "Calc-Final": each client's T5 debit refreshed (the ageing, or the money ledger alone), then
// the quantities of the client's unpaid securities to sell so that the sale covers the debit
// plus a percentage, stored as the pay-in date's "T_S" rows of DEMAT_ALLOCATION.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace tamvex {

class Session;

namespace unpaid {

// The T5DEBIT column that a "Debit Col" text names: a numeric column of the table, bare or as
// NVL(<column>,0) (letters in either case, blanks around the parts). Empty for anything else,
// which is never put into a statement.
QString debitColumn(const QString& text);

struct CalcFinalOptions {
    QDate payin;     // the debit's date and WDATE of the rows read and written
    QDate rateDate;  // closing rate, else clearing rate, of this date
    QString client;  // the debits of this client alone
    QString ignore;  // client codes left out of the debits (split at commas, as typed)
    QString debitCol = QStringLiteral("NVL(T5_DEBIT,0)");
    QString addPer = QStringLiteral("1");  // the number it begins with is the percentage added
    bool newAgeing = false;                // debits from the T5 ageing instead of the ledger alone
    std::function<void(const QString&)> caption;  // the status line
};

// Refreshes this connection's T5DEBIT, then replaces the date's "T_S" rows in one transaction
// under the lock of the date. Returns the sell rows written. A "Debit Col" that names no
// numeric column is refused (supv::Refusal) before anything changes.
qint64 calcFinal(Session& session, const CalcFinalOptions& o);

// The date's "T_S" rows in DEMAT_ALLOCATION.
qint64 sellLineCount(Session& session, const QDate& payin);

// After a run that wrote no sell row, on the same connection: why ("no unpaid line is
// allocated for the pay-in of 14-06-2024: press Calculation-1 first", "no client has a debit
// in T5_DEBIT on ...", "none of the 2 clients in debit holds an allocated line of an enabled
// account", "the 3 allocated lines of the clients in debit have no rate of ...").
QString nothingToSellReason(Session& session, const CalcFinalOptions& o);

}  // namespace unpaid
}  // namespace tamvex
