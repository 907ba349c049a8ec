// What the Combine Report reads beyond the trades and bills: the currency database's link
// (SYSTEM.DBMAST "NCUR" with its DBNAME), the currency client master of the clients that
// trade currency, and the STT and stamp duty of the cash bills.
#pragma once

#include <QString>
#include <QtGlobal>

namespace tamvex {

class Db;

// Rows written or completed.
qint64 addTurnoverDemoData(Db& db, const QString& owner);

}  // namespace tamvex
