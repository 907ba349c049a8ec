// The demo firm's calendar: the financial year (April to March) of its last trading day,
// the exchange holidays of that year, and the trading days from the year's start up to the
// last trading day before the day the firm is made.
#pragma once

#include <QDate>
#include <vector>

namespace tamvex {

class DemoCalendar {
public:
    // `today` is the day the firm is made; invalid: the system date.
    explicit DemoCalendar(QDate today);

    QDate finYearFrom() const { return from_; }
    QDate finYearTo() const { return to_; }
    const std::vector<QDate>& holidays() const { return holidays_; }
    const std::vector<QDate>& days() const { return days_; }
    QDate first() const { return days_.front(); }
    QDate last() const { return days_.back(); }

    bool working(const QDate& d) const;
    // The n-th trading day after d (n > 0), past the last day too.
    QDate after(QDate d, int n) const;

private:
    QDate from_, to_;
    std::vector<QDate> holidays_;
    std::vector<QDate> days_;
};

}  // namespace tamvex
