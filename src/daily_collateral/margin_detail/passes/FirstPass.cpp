#include "daily_collateral/margin_detail/passes/FirstPass.h"

namespace tamvex::daily::margin {

std::vector<FirstPassRow> runFirstPass(const std::vector<FirstPassClient>& clients, const SegAmounts& cash)
{
    SegValues left{};
    for (int s = 0; s < kSegs; ++s) left[size_t(s)] = orZero(cash[size_t(s)]);

    std::vector<FirstPassRow> rows;
    rows.reserve(clients.size());
    for (const FirstPassClient& c : clients) {
        FirstPassRow row;
        double deposit = c.depoD, given = 0;
        for (Seg s : allo::kFoFirst) {
            double& cashLeft = left[size_t(s)];
            const double req = c.uncovered[size_t(s)];
            const double need = req < deposit ? req : deposit;
            double amount;
            if (cashLeft < need) {
                amount = cashLeft;
                cashLeft = 0;
            } else {
                amount = need;
                cashLeft = minus15(cashLeft, amount);
            }
            deposit -= amount;
            given += amount;
            row.a[size_t(s)] = stored(s, amount);
            row.cashA[size_t(s)] = stored(s, cashLeft);
        }
        row.depoRem = c.depoD - given;
        rows.push_back(row);
    }
    return rows;
}

}  // namespace tamvex::daily::margin
