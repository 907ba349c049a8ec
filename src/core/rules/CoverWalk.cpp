#include "core/rules/CoverWalk.h"

#include <algorithm>
#include <numeric>

#include "platform/db/numbers/Decimal8.h"

namespace tamvex {

CoverWalk walkCover(const std::vector<CoverHolding>& holdings, double amount)
{
    std::vector<std::size_t> order(holdings.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return holdings[a].value > holdings[b].value; });

    CoverWalk walk;
    Decimal8 left = Decimal8::fromDouble(amount);
    for (const std::size_t i : order) {
        if (left <= Decimal8()) break;
        const CoverHolding& h = holdings[i];
        const Decimal8 value = Decimal8::fromDouble(h.value);
        if (value <= Decimal8() || h.qty < 1) continue;
        CoverMove move{i, left.toDouble(), h.qty};
        const Decimal8 share = value.dividedBy(Decimal8(h.qty), 2, Rounding::HalfEven);
        if (value < left || share.isZero()) {
            left -= value;
        } else {
            const double shares = left.toDouble() / share.toDouble();
            if (shares < double(h.qty) + 1 && OracleCeil(shares) <= h.qty) {
                move.qty = OracleCeil(shares);
                left = Decimal8();
            } else {
                left -= value;
            }
        }
        walk.moves.push_back(move);
    }
    walk.left = left.toDouble();
    return walk;
}

}  // namespace tamvex
