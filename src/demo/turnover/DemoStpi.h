// What the STPI return reads beyond the equity and F&O books: currency trades and bills of a
// few clients and of the firm's own currency account (with the interest-rate futures apart),
// and the SEBI fee and charge columns of the bills.
#pragma once

#include <QString>
#include <QtGlobal>

namespace tamvex {

class Db;
class DemoCalendar;

// Rows written or completed; the last 120 days of the calendar.
qint64 addStpiDemoData(Db& db, const QString& owner, const DemoCalendar& calendar);

}  // namespace tamvex
