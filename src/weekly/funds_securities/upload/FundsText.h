// The texts of the upload files' amounts and dates, written the same way by every layout.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
class Row;
}

namespace tamvex::fundsec {

// An amount with two decimals, no grouping, a leading minus when negative, rounded half
// away from zero ("0.00" format).
QString amountText(double value);

// A number as the database returns it: a whole number without decimals, else its shortest
// text (empty for null).
QString numberAsRead(const Row& row, int column);

// "15-AUG-24": day, the month's English abbreviation in capitals, two-digit year.
QString dayMonYy(const QDate& date);

// Day, month and four-digit year with a separator: "15-08-2024", "15/08/2024".
QString dayMonthYear(const QDate& date, QChar separator);

}  // namespace tamvex::fundsec
