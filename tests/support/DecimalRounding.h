// The rounding rule of the program's amounts, written independently for tests: |v| rounded
// half up on its 15-significant-digit decimal text, the sign kept.
#pragma once

#include <QString>
#include <cmath>

namespace tamvex::test {

inline double roundedOnDecimalText(double v, int decimals)
{
    QString digits = QString::number(std::fabs(v), 'e', 14);  // d.dddddddddddddde+XX
    const int exp = digits.mid(digits.indexOf('e') + 1).toInt();
    digits = digits.left(1) + digits.mid(2, 14);
    // digits x 10^(exp - 14); keep those down to 10^-decimals
    const int keep = exp + 1 + decimals;
    if (keep < 0) return 0;
    QString kept = keep <= digits.size() ? digits.left(keep) : digits + QString(keep - digits.size(), '0');
    const bool up = keep < digits.size() && digits.at(keep) >= '5';
    const double r = (kept.isEmpty() ? 0 : kept.toDouble()) + (up ? 1 : 0);
    const double scaled = r / std::pow(10.0, decimals);
    return v < 0 ? -scaled : scaled;
}

}  // namespace tamvex::test
