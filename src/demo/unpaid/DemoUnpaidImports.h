// What the unpaid securities screen's imports and posting need in the demo firm: a client
// delivery file and a net sell file of the unpaid purchases in "CUSPA" (for the "IMP" screen),
// and the access code that opens the "Dematlgr" frame.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tamvex {

class Db;
class Settings;

// The access code of the demo firm, set when the settings have none; returns the code in force.
QString addUnpaidPostingSettings(Settings& settings);

// Writes DEMAT_DELIVERY_ddmmyyyy.csv and NET_SELL_ddmmyyyy.csv into the folder from the unpaid
// purchases of the last pay-in date up to `date`; returns the names written (none when there
// are no such purchases).
QStringList writeUnpaidImportSamples(Db& db, const QString& owner, const QString& folder, const QDate& date);

}  // namespace tamvex
