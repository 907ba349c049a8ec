// The demo rows of the weekly files: the clients' holdings booked in the securities ledger as
// "C" pairs (the client's credit, the firm beneficiary account's debit; a few under the
// client's margin or collateral account code, for "Update Maincode"), securities that clients
// deposit as collateral, the holding parameters and the account types of the firm's demat
// accounts, the bank details of the firm's bank accounts, the custodial participants and
// trading members of the clearing member; the client balances of every Friday, as the
// supervision calculation leaves them, that the weekly files report; and the balance
// screen's stored rows of the day the firm is made.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {

class Db;
struct ConnectInfo;

// The control numbers the holdings take: one pair per client.
qint64 weeklyDemoPairs(int clients);

// Adds the holdings and deposits (bulk inserts, in the caller's transaction) on early trading
// days of the year, numbering the pairs from nextControl on (advanced past them); the
// owner's clients and scrips must exist. Then the opening holdings of the demat accounts on
// the first day, so that no account's "B" balance of a client and scrip falls below zero.
// Returns the rows added.
qint64 createWeeklyDemoRows(Db& db, const QString& owner, qint64& nextControl, quint64 seed, const std::vector<QDate>& days);

// The owner's HOLD_PARA with the firm's own demat and pool accounts, so that the Export
// Reports screen opens with them; a table that has a row already is left alone.
void createDemoHoldingParameters(Db& db, const QString& owner);

// Gives the firm's demat accounts in SUBCLIENT (client beneficiary, pool, pledge and MTF)
// their TYPE where it is empty.
void createDemoHoldingAccountTypes(Db& db, const QString& owner);

// The account numbers and IFSC of the firm's bank accounts, and the option MTM table that
// the bank ledger file reads. Returns the rows changed.
qint64 addFinBankDemoData(Db& db, const QString& owner);

// The custodial participant masters of the last week's days for each exchange, and the F&O
// trading members among the clients. Returns the rows written.
qint64 addClearingMemberDemoData(Db& db, const QString& owner, const std::vector<QDate>& days);

// Runs the client balance builder (DRCRCODE) for every Friday from the first to the last of
// the trading days, over a session of its own. Returns the Fridays.
int buildWeekEndBalances(const ConnectInfo& info, const QString& owner, const std::vector<QDate>& days);

// "Show" of the TM Supervision Report for `today` on the NSE with the screen's other
// defaults, over a session of its own: it stores the rows that its ISIN-wise report lists.
// The client balances of the day must be there. True when it showed rows.
bool showDemoFundsBalance(const ConnectInfo& info, const QString& owner, const QDate& today);

}  // namespace tamvex
