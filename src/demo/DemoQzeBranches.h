// What the QZE branch screens read in the demo firm: two "...BR" branches with their own
// accounts, clients, "...HDFCN" bank accounts and bank-account holders (mandated bank details),
// the ledger rows of the last days with SAD and CM1 entries for the branches' clients, a
// currency opening balance, and the per-day client figures of the interest base.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;
class Settings;

// Rows written; nothing when the branches exist already.
qint64 addQzeBranchDemoRows(Db& db, const QString& owner, const QDate& today);
// The response posting's contra account and the trial report's currency schema, where the
// settings lack them.
void addQzeBranchSettings(Settings& settings);

}  // namespace tamvex
