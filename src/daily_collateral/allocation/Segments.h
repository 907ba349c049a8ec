// The nine market segments of the collateral allocation, their two fixed orders, and the
// money arithmetic of the allocation: amounts held exactly in millionths of a rupee, an
// allocation that no pass has set kept apart from one set to 0.
#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <limits>

namespace tamvex::daily::allo {

// In column order, which is also the FO-first order.
enum Seg : int { FO, CM, CD, MCX, NCDEX, ICEX, NCOM, BCOM, SLB };
inline constexpr int kSegs = 9;
using SegOrder = std::array<Seg, kSegs>;
inline constexpr SegOrder kFoFirst{FO, CM, CD, MCX, NCDEX, ICEX, NCOM, BCOM, SLB};
inline constexpr SegOrder kCmFirst{CM, FO, CD, MCX, NCDEX, ICEX, NCOM, BCOM, SLB};

// "FO" .. "SLB".
QString segCode(Seg s);
// The segment of a code, exactly as written; -1 for any other label.
int segOf(const QString& code);

// An amount in millionths of a rupee.
using Money = qint64;
// An allocation no pass has set (an empty column).
inline constexpr Money kUnset = std::numeric_limits<qint64>::min();

// From a stored number (an empty value is 0) and back.
Money money(double rupees);
Money money(const QVariant& v);
double rupees(Money m);
// To whole paise, halves away from zero, as a NUMBER(14,2) column stores it.
Money toPaise(Money m);
// A column value: empty for kUnset.
QVariant columnValue(Money m);
// An unset allocation counts as 0.
inline Money orZero(Money m) { return m == kUnset ? 0 : m; }

// One amount per segment.
using SegAmounts = std::array<Money, kSegs>;
inline SegAmounts zeroAmounts() { return SegAmounts{}; }
inline SegAmounts unsetAmounts()
{
    SegAmounts a;
    a.fill(kUnset);
    return a;
}

}  // namespace tamvex::daily::allo
