#include "daily_collateral/margin_detail/passes/RemainingDeposit.h"

#include <algorithm>

namespace tamvex::daily::margin {

namespace {

struct Listed {
    size_t row;
    int count;
};

// Serves `listed` in order from capacity `cash`; writes each client's place columns.
template <typename Place>
void serve(const std::vector<Listed>& listed, double cash, bool round15, std::vector<RemainingRow>& rows, Place place)
{
    double r = cash;
    for (const Listed& l : listed) {
        RemainingRow& row = rows[l.row];
        const double d = row.depoRem;
        double placed;
        if (r < d) {
            placed = r;
            r = 0;
            row.depoRem = d - placed;
        } else {
            placed = d;
            r = round15 ? minus15(r, d) : r - d;
            row.depoRem = 0;
        }
        place(row, placed, r);
    }
}

}  // namespace

std::vector<RemainingRow> runRemainingDeposit(const std::vector<RemainingClient>& clients,
                                              const Registrations& registrations, const RemainingPlan& plan)
{
    std::vector<RemainingRow> rows(clients.size());
    for (size_t i = 0; i < clients.size(); ++i) rows[i].depoRem = clients[i].depo;
    if (plan.order.empty()) return rows;

    std::vector<const Registration*> reg(clients.size(), nullptr);
    for (size_t i = 0; i < clients.size(); ++i) {
        const auto it = registrations.constFind(clients[i].exchangeCode());
        if (it != registrations.cend() && it->count > 0) reg[i] = &*it;
    }
    const auto byCode = [&](const Listed& x, const Listed& y) { return clients[x.row].code < clients[y.row].code; };

    // The bank.
    std::vector<Listed> listed;
    for (size_t i = 0; i < clients.size(); ++i)
        if (reg[i] && rows[i].depoRem != 0) listed.push_back({i, reg[i]->count});
    std::sort(listed.begin(), listed.end(), [&](const Listed& x, const Listed& y) {
        const double dx = rows[x.row].depoRem, dy = rows[y.row].depoRem;
        if (dx != dy) return plan.smallerFirstAtBank ? dx < dy : dx > dy;
        return byCode(x, y);
    });
    serve(listed, plan.capacity.bank, plan.round15, rows, [](RemainingRow& row, double placed, double r) {
        row.bankA = toPaisa(placed);
        row.bankCashA = toPaisa(r);
    });

    // The segments, each once.
    unsigned done = 0;
    for (Seg s : plan.order) {
        const unsigned bit = 1u << s;
        if (done & bit) continue;
        done |= bit;
        listed.clear();
        for (size_t i = 0; i < clients.size(); ++i)
            if (reg[i] && (reg[i]->segments & bit) && rows[i].depoRem != 0) listed.push_back({i, reg[i]->count});
        std::sort(listed.begin(), listed.end(), [&](const Listed& x, const Listed& y) {
            if (x.count != y.count) return x.count < y.count;
            const double dx = rows[x.row].depoRem, dy = rows[y.row].depoRem;
            if (dx != dy) return dx > dy;
            return byCode(x, y);
        });
        serve(listed, plan.capacity.segments[size_t(s)], plan.round15, rows, [s](RemainingRow& row, double placed, double r) {
            row.a[size_t(s)] = stored(s, placed);
            row.cashA[size_t(s)] = stored(s, r);
        });
    }
    return rows;
}

}  // namespace tamvex::daily::margin
