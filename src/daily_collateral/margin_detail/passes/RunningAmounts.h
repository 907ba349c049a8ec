// The arithmetic of the margin detail passes: double amounts carried in memory from client to
// client, a running cash lowered by a subtraction of both operands read to 15 significant
// digits, and every written value rounded as its column stores it (two decimals in the
// NUMBER(14,2) columns, as computed in the NUMBER ones).
#pragma once

#include <QVariant>
#include <array>
#include <optional>

#include "daily_collateral/allocation/Segments.h"
#include "platform/db/numbers/Rounding.h"

namespace tamvex::daily::margin {

using allo::Seg;
using allo::kSegs;

// An amount that may be empty (a NULL column).
using Amount = std::optional<double>;
// One amount per segment, in column order (FO .. SLB).
using SegValues = std::array<double, kSegs>;
using SegAmounts = std::array<Amount, kSegs>;

// The double's decimal of 15 significant digits read back.
double round15(double v);
// a - b, each first read to 15 significant digits.
double minus15(double a, double b);
// A segment's "_A"/"_CASH_A" style amount as its column stores it: two decimals, SLB as it is.
double stored(Seg s, double v);
Amount stored(Seg s, const Amount& v);

inline double orZero(const Amount& a) { return a.value_or(0.0); }
QVariant columnValue(const Amount& a);

}  // namespace tamvex::daily::margin
