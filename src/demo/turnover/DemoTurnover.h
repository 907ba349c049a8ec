// What the turnover reports read of the currency back office: the currency database linked
// as "NCUR" (SYSTEM.DBMAST), its client master for a few clients, and their USDINR futures
// and options through the period.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {

class Db;

// Rows written; nothing when SYSTEM.DBMAST already links "NCUR".
qint64 addTurnoverDemoData(Db& db, const QString& owner, const std::vector<QDate>& days);

}  // namespace tamvex
