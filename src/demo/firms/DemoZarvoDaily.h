// The demo firm's input of the Zarvo daily screens: the commodity trade summary, closing prices
// and contracts of the last trading days and today (daily activity statements), the clients'
// NAV identifiers (MAPIN), and the sample ad-hoc charge and trading members' deposit files.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
class Db;

qint64 addZarvoDailyDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days, const QDate& today);

// "ADHOC_MCX_<ddmmyyyy>.csv" and "TMDEPOSIT_<ddmmyyyy>.csv" of today in the samples folder.
int writeZarvoDailySamples(Db& db, const QString& owner, const QString& folder, const QDate& today);

}  // namespace tamvex
