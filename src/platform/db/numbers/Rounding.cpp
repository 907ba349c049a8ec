#include "platform/db/numbers/Rounding.h"

#include <cmath>
#include <stdexcept>

#include "platform/db/numbers/Decimal8.h"
#include "platform/db/numbers/NumberText.h"

namespace tamvex {

double roundHalfAway(double value, int decimals)
{
    double r = value;
    if (!roundHalfAwayDirect(value, decimals, r)) {
        // Near a half, or large: the 15-digit decimal decides.
        if (!std::isfinite(value) || std::fabs(value) >= 1e18 || decimals < 0 || decimals > Decimal8::kPlaces) return value;
        r = Decimal8::fromDouble(value, decimals).toDouble();
    }
    return r == 0 ? 0.0 : r;
}

qint64 wholePaise(double amount)
{
    return std::llround(toPaisa(amount) * 100);
}

}  // namespace tamvex
