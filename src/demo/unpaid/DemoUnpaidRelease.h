// What the collateral release of the unpaid securities screen values at: the clearing
// corporation's cash-segment collateral statements of the last trading day and of the demo's
// today (the default rate date once the day's margin file is imported), one line per client
// and ISIN that stands repledged in the securities ledger.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
class Db;
class Settings;

// The firm's clearing and trading member codes of the release request file, when not set.
void addUnpaidReleaseSettings(Settings& settings);

// After the repledges are in the ledger; returns the rows added.
qint64 addUnpaidReleaseDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days, const QDate& today);

}  // namespace tamvex
