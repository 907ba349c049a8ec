// What the MTF funded-value posting reads in the demo firm: the day's adjustments of a few
// clients (MTF_PCR, filled outside the program), credits and debits, and the clients' MTF
// funding accounts (PARTYMST.MGNCODE); a firm too small to have any gets a few.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

// Rows written or changed.
qint64 addMtfFundedDemoRows(Db& db, const QString& owner, const QDate& mtfDay);

}  // namespace tamvex
