// An amount in words in the Indian numbering system (Arab, Crore, Lakh, Thousand, Hundred)
// with its paise, upper case, as the masters and the printed vouchers show it:
// "12,34,567.89" reads " TWELVE LAKH THIRTY FOUR THOUSAND FIVE HUNDRED SIXTY SEVEN AND EIGHTY
// NINE PAISA  ONLY ", blanks included.
#pragma once

#include <QString>

namespace tamvex {

// `amount` is the text of the amount ("1234567.89"; the point and paise may be missing).
// Integer parts of more than 11 digits read their last 11.
QString getstr(const QString& amount);

// 0 to 99 in words ("Ninty Nine"); empty for 0.
QString getnumword(int n);

}  // namespace tamvex
