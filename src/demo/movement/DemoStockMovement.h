// What the stock movement screen reads in the demo firm: the risk system's shortfall report of
// the last trading day, in which one client in ten is short of F&O margin, and the free
// holdings of those clients in their own demat accounts (CDSL or NSDL, by the client's DP) on
// the day the firm is made, in pledgeable scrips valued on the last trading day. The same
// clients are short of MTF funds at NSE: half hold an open MTF position that day, the other
// half have shares kept for them in the firm's MTF account "MTF-NSE". Other clients are in MTF
// surplus at NSE, with MTF ledger entries, some with the day's MTF sales, and shares kept for
// them in "MTF-NSE" that the reverse movement gives back.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

// Rows written. Clients, scrips and the last day's rates must be there.
qint64 addStockMovementDemoData(Db& db, const QString& owner, const QDate& reportDay, const QDate& holdingDay);

}  // namespace tamvex
