#include "daily_collateral/margin_detail/passes/DepositSplit.h"

namespace tamvex::daily::margin {

Amount sumPlacements(const Amount& first, const Amount& second)
{
    if (!first && !second) return {};
    return toPaisa(orZero(first) + orZero(second));
}

void splitPlacements(std::vector<SplitRow>& rows, const std::optional<SplitPools>& pools, bool commodity, bool round15)
{
    const auto less = [round15](double pool, double amount) { return round15 ? minus15(pool, amount) : pool - amount; };
    if (!pools) return;
    static const std::vector<Seg> kCapital(allo::kCmFirst.begin(), allo::kCmFirst.end());
    static const std::vector<Seg> kCommodity{allo::MCX, allo::NCDEX, allo::ICEX};
    for (Seg s : commodity ? kCommodity : kCapital) {
        double f = orZero(pools->fd[size_t(s)]), g = orZero(pools->bg[size_t(s)]);
        for (SplitRow& row : rows) {
            const double a = orZero(row.a[size_t(s)]);
            if (a == 0) continue;
            double fd, bg = 0, rest;
            if (f < a) {
                fd = f;
                f = 0;
                rest = a - fd;
            } else {
                fd = a;
                f = less(f, a);
                rest = 0;
            }
            if (rest != 0) {
                if (g < rest) {
                    bg = g;
                    g = 0;
                    rest -= bg;
                } else {
                    bg = rest;
                    g = less(g, rest);
                    rest = 0;
                }
            }
            row.split[size_t(s)] = {toPaisa(fd), toPaisa(f), toPaisa(bg), toPaisa(g)};
            row.depoRem = rest;
        }
    }
}

}  // namespace tamvex::daily::margin
