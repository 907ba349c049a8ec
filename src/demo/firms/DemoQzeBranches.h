// What the QZE branch screens read in the demo firm: two "...BR" branches with their own
// accounts, clients, "...HDFCN" bank accounts and bank-account holders (mandated bank details),
// balanced ledger pairs of the last trading days with SAD and CM1 entries for the branches' clients, a
// currency opening balance, and the per-day client figures of the interest base.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;
class Settings;

// Rows written; nothing when the branches exist already. Ledger pairs up to the last trading
// day; the interest figures up to today.
qint64 addQzeBranchDemoRows(Db& db, const QString& owner, const QDate& lastDay, const QDate& today);
// The response posting's contra account and the trial report's currency schema, where the
// settings lack them.
void addQzeBranchSettings(Settings& settings);

}  // namespace tamvex
