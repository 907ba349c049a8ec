// Numbers as the plain decimal text that files, grids and bound parameters carry.
#pragma once

#include <QString>
#include <cmath>

namespace tamvex {

// The double's decimal of at most 15 significant digits, no exponent, no trailing zeros
// ("1250.5", "1250", "0.3", "-12"). The text a Row gives for a number and a bound
// parameter carries on PostgreSQL.
QString plainNumberText(double v);

// Oracle's TO_CHAR of a number: the same text without the zero before the point
// ("250.5", ".75", "-.75", "1200", "0").
QString oracleNumberText(double v);

// A cell or field of plain decimal text ("12", "-0.5", ".75", "3."; no exponent, separators
// or blanks) read as a number; false for any other text.
bool readPlainNumber(const QString& text, double& out);

// The value rounded half away from zero to `decimals` (0 to 6) places as its decimal of 15
// significant digits rounds, worked out on the double itself: false near a half and for
// large values, where the caller rounds that decimal. Away from a half the value and its
// decimal round alike, and IEEE division gives the double nearest to n / 10^d, as reading
// the rounded decimal does.
inline bool roundHalfAwayDirect(double value, int decimals, double& out)
{
    static constexpr double kScale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    const double x = std::fabs(value);
    if (decimals < 0 || decimals > 6 || !(x < 1e9)) return false;
    const double y = x * kScale[decimals];
    const double whole = std::floor(y);
    const double part = y - whole;
    if (std::fabs(part - 0.5) <= 1e-13 * y + 1e-9) return false;
    const double r = (whole + (part > 0.5 ? 1 : 0)) / kScale[decimals];
    out = value < 0 ? -r : r;
    return true;
}

}  // namespace tamvex
