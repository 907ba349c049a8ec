// What the collateral release of the unpaid securities screen values at: the clearing
// corporation's cash-segment collateral statement of the latest margin date, one line per
// client and ISIN that stands repledged in the securities ledger.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
class Db;

// After the repledges are in the ledger; returns the rows added.
qint64 addUnpaidReleaseDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days);

}  // namespace tamvex
