// Option trades of a few clients on the demo's last three trading days, with the day's
// futures and option closing prices: short sales far from the underlying's price that the
// "Margin Process" Calc lists and carries from day to day, and the open options that the
// "MARGIN Report" values.
#pragma once

#include <QString>
#include <QtGlobal>

namespace tamvex {

class Db;
class DemoCalendar;

// Rows written.
qint64 addShortOptionTrades(Db& db, const QString& owner, const DemoCalendar& calendar);

}  // namespace tamvex
