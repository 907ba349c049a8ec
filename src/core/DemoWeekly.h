// The demo rows of the weekly funds-and-securities balance: clients' holdings booked in the
// securities ledger as "C" pairs (the client's credit, the firm beneficiary account's
// debit; a few under the client's margin or collateral account code, for "Update
// Maincode") and securities that clients deposit as collateral.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

// The control numbers the holdings take: one pair per client.
qint64 weeklyDemoPairs(int clients);

// Adds the rows (bulk inserts, in the caller's transaction), numbering the pairs from
// nextControl on (advanced past them); the owner's clients and scrips must exist. Returns
// the rows added.
qint64 createWeeklyDemoRows(Db& db, const QString& owner, qint64& nextControl, quint64 seed, const QDate& from);

}  // namespace tamvex
