#include "daily_collateral/margin_detail/passes/BrokerCover.h"

namespace tamvex::daily::margin {

namespace {

// What `pool` gives to `need` and what it keeps.
std::pair<double, double> give(double pool, double need)
{
    if (pool < need) return {pool, 0.0};
    return {need, pool - need};
}

}  // namespace

BrokerCover coverBroker(const SegValues& uncovered, const SegAmounts& guarantee, const SegAmounts& cash)
{
    BrokerCover c;
    for (Seg s : allo::kFoFirst) {
        const size_t i = size_t(s);
        const double need = uncovered[i];
        if (need == 0) continue;
        const auto [given, kept] = give(orZero(guarantee[i]), need);
        c.a[i] = stored(s, given);
        c.cashA[i] = stored(s, kept);
        // The cash pass reads the guarantee given as stored.
        const double rest = need - *c.a[i];
        if (rest == 0) continue;
        const auto [paid, left] = give(orZero(cash[i]), rest);
        c.b[i] = stored(s, paid);
        c.cashB[i] = stored(s, left);
    }
    return c;
}

}  // namespace tamvex::daily::margin
