// The one rounding of the program's amounts, quantities and rates: ROUND(x, n) as both
// engines give it, half away from zero on the value's decimal of 15 significant digits
// (1.005 -> 1.01, -2.675 -> -2.68, 0.004999999 -> 0.00). Amounts are rounded here, never
// with std::round(v * 100) / 100, which reads 1.005 as 1.00499... and gives 1.00.
#pragma once

#include <QtGlobal>

namespace tamvex {

// `value` rounded to `decimals` places (0 to 8); a zero result is +0. A value of 10^18 or
// more, or a NaN or infinity, comes back as it was.
double roundHalfAway(double value, int decimals);

// An amount to the paisa.
inline double toPaisa(double amount) { return roundHalfAway(amount, 2); }

// An amount as whole paise (1.005 -> 101).
qint64 wholePaise(double amount);

}  // namespace tamvex
