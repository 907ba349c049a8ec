#include "core/valuation/HoldingValuation.h"

#include "platform/db/Names.h"

namespace tamvex::valuation {

QString rateJoins(const RateRows& rows, const QString& scrip)
{
    return QStringLiteral(" LEFT JOIN %1 %3 ON %3.RATE_CODE = %5 AND %3.RDATE = %6"
                          " LEFT JOIN %2 %4 ON %4.CLG_SCRIPCD = %5 AND %4.CDATE = %6")
        .arg(rows.rateFile, rows.clgRate, Ident(rows.r), Ident(rows.c), scrip, rows.date);
}

QString price(const RateRows& rows) { return QStringLiteral("NVL(%1.CLOS, NVL(%2.CLG_RATE, 0))").arg(Ident(rows.r), Ident(rows.c)); }

QString priceOrNull(const RateRows& rows) { return QStringLiteral("NVL(%1.CLOS, %2.CLG_RATE)").arg(Ident(rows.r), Ident(rows.c)); }

QString holdingValue(const QString& quantity, const QString& price, const QString& percentage)
{
    return QStringLiteral("(%1) * (%2) * (%3) / 100.0").arg(quantity, price, percentage);
}

}  // namespace tamvex::valuation
