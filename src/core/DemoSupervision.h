// The demo rows that the supervision report's trial balance reads beyond the ledgers and
// margins: the securities deposited with the clearing corporation and the clearing member,
// the clearing repledges and the opening bank vouchers. (The collateral items of a date
// come from importing the sample clearing statements.)
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
class Db;

// Adds them to the owner's schema for the trading days given (the ledgers, rates and
// margins must be there); returns the rows written. Set-based where it reads other rows.
qint64 addSupervisionDemoData(Db& db, const QString& owner, const std::vector<QDate>& days);

}  // namespace tamvex
