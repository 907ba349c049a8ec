#include "daily_collateral/margin_detail/passes/RunningAmounts.h"

#include <charconv>
#include <cmath>

#include "platform/db/numbers/Rounding.h"

namespace tamvex::daily::margin {

double round15(double v)
{
    if (v == 0 || !std::isfinite(v)) return v;
    char buf[40];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr;
    double r = v;
    std::from_chars(buf, end, r);
    return r;
}

double minus15(double a, double b) { return round15(a) - round15(b); }

double stored(Seg s, double v) { return s == allo::SLB ? v : toPaisa(v); }

Amount stored(Seg s, const Amount& v) { return v ? Amount(stored(s, *v)) : Amount(); }

QVariant columnValue(const Amount& a) { return a ? QVariant(*a) : QVariant(); }

}  // namespace tamvex::daily::margin
