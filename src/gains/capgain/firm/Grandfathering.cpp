#include "gains/capgain/firm/Grandfathering.h"

namespace tamvex::gains {

namespace {

// a > b, false when either is missing.
bool greater(const OptDecimal& a, const OptDecimal& b) { return a && b && *a > *b; }

}  // namespace

bool grandfathered(const QDate& buyDate, std::optional<qint64> days)
{
    return days && *days > 365 && buyDate.isValid() && buyDate < kGrandfatherDay;
}

OptDecimal grandfatheredCost(const QDate& buyDate, std::optional<qint64> days, const OptDecimal& buyRate,
                             const OptDecimal& marketRate, const OptDecimal& saleRate)
{
    if (!grandfathered(buyDate, days)) return buyRate;
    const OptDecimal cap = greater(marketRate, saleRate) ? saleRate : marketRate;
    return greater(cap, buyRate) ? cap : buyRate;
}

}  // namespace tamvex::gains
