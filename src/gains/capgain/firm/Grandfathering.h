// The cost of a long-term parcel under the rule of 31 January 2018, shared by the summary
// and the details of the firm statements.
#pragma once

#include <QDate>
#include <optional>

#include "platform/db/numbers/Decimal8.h"

namespace tamvex::gains {

using OptDecimal = std::optional<Decimal8>;

// The day of the market rates of MARKET_31JAN2018.
inline const QDate kGrandfatherDay{2018, 1, 31};

// Bought before 31 January 2018 and held more than 365 days (the sale date is not looked at).
bool grandfathered(const QDate& buyDate, std::optional<qint64> days);

// The cost rate of a parcel bought on `buyDate` at `buyRate` and held `days` days, sold at
// `saleRate`, its scrip's 31-01-2018 rate `marketRate`: bought before that day and held more
// than 365 days, the greater of the buy rate and the lower of the market and sale rates;
// otherwise the buy rate. A missing value compares as false, as in SQL: a missing sale rate
// leaves the market rate as the cap, a missing market rate leaves the buy rate.
OptDecimal grandfatheredCost(const QDate& buyDate, std::optional<qint64> days, const OptDecimal& buyRate,
                             const OptDecimal& marketRate, const OptDecimal& saleRate);

}  // namespace tamvex::gains
