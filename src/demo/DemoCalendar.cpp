#include "demo/DemoCalendar.h"

#include <algorithm>

namespace tamvex {

namespace {

// The holidays of the exchanges that fall on a fixed date every year, and those of 2026-27.
const int kFixedHolidays[][2] = {{1, 26}, {5, 1}, {8, 15}, {10, 2}, {12, 25}};
const char* const kListedHolidays[] = {"2026-04-03", "2026-04-14", "2026-05-27", "2026-06-26", "2026-09-14", "2026-10-20",
                                       "2026-11-09", "2026-11-10", "2026-11-24", "2027-03-04", "2027-03-22"};

QDate yearStart(const QDate& d) { return QDate(d.month() >= 4 ? d.year() : d.year() - 1, 4, 1); }

}  // namespace

DemoCalendar::DemoCalendar(QDate today)
{
    if (!today.isValid()) today = QDate::currentDate();
    // Holidays of the years around the day, then the last trading day before it.
    for (int year = today.year() - 1; year <= today.year() + 1; ++year)
        for (const auto& md : kFixedHolidays) holidays_.push_back(QDate(year, md[0], md[1]));
    for (const char* d : kListedHolidays) holidays_.push_back(QDate::fromString(QString::fromLatin1(d), Qt::ISODate));
    std::sort(holidays_.begin(), holidays_.end());
    holidays_.erase(std::unique(holidays_.begin(), holidays_.end()), holidays_.end());
    QDate last = today.addDays(-1);
    while (!working(last)) last = last.addDays(-1);

    from_ = yearStart(last);
    to_ = from_.addYears(1).addDays(-1);
    std::erase_if(holidays_, [&](const QDate& d) { return d < from_ || d > to_; });
    for (QDate d = from_; d <= last; d = d.addDays(1))
        if (working(d)) days_.push_back(d);
}

bool DemoCalendar::working(const QDate& d) const
{
    return d.dayOfWeek() <= 5 && !std::binary_search(holidays_.begin(), holidays_.end(), d);
}

QDate DemoCalendar::after(QDate d, int n) const
{
    while (n > 0) {
        d = d.addDays(1);
        if (working(d)) --n;
    }
    return d;
}

}  // namespace tamvex
