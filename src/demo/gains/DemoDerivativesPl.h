// F&O trades of a few clients over the demo's year for the profit and loss report and the
// trade confirmation listing: a futures position brought forward on the year's first margin
// day, an option bought before the year and still open, futures and options traded in the
// year, the contracts' closing prices on the last trading day, the brokerage of the clients' F&O
// bills and a few currency bills.
#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace tamvex {

class Db;
class DemoCalendar;

// Rows written.
qint64 addDerivativesPlDemoRows(Db& db, const QString& owner, const DemoCalendar& calendar);

}  // namespace tamvex
