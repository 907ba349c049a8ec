#include "weekly/holding/HoldingLines.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "weekly/holding/HoldingMasters.h"

namespace tamvex::holding {

int TextTriples::id(const QString& a, const QString& b, const QString& c)
{
    QString key;
    key.reserve(a.size() + b.size() + c.size() + 2);
    key.append(a).append(QChar(0x1F)).append(b).append(QChar(0x1F)).append(c);
    const auto it = ids_.constFind(key);
    if (it != ids_.constEnd()) return *it;
    const int n = int(items_.size());
    items_.push_back({a, b, c});
    ids_.insert(key, n);
    return n;
}

std::vector<int> TextTriples::ranks() const
{
    std::vector<int> order(items_.size());
    std::iota(order.begin(), order.end(), 0);
    // An empty first text (a line without client master) sorts last, as NULL does.
    std::sort(order.begin(), order.end(), [this](int a, int b) {
        const auto &x = items_[size_t(a)], &y = items_[size_t(b)];
        if (x[0].isEmpty() != y[0].isEmpty()) return y[0].isEmpty();
        return x < y;
    });
    std::vector<int> rank(items_.size());
    for (size_t i = 0; i < order.size(); ++i) rank[size_t(order[i])] = int(i);
    return rank;
}

size_t qHash(const LineKey& k, size_t seed) noexcept
{
    return qHash(PositionKey{0, k.account, k.type, k.client, k.scrip, 0}, seed);
}

void LineGroups::add(const LineKey& key, double pledge, double free)
{
    Sum& s = sums_[key];
    s.pledge += pledge;
    s.free += free;
}

namespace {

// Sums of decimals to the precision the ledger keeps.
double settled(double v)
{
    const double r = std::round(v * 1e6) / 1e6;
    return r == 0 ? 0.0 : r;
}

}  // namespace

std::vector<HoldingLine> LineGroups::take(bool dropZeroTotal, Order order)
{
    struct Item {
        std::array<qint32, 4> order;
        LineKey key;
        double pledge, free;
    };
    std::vector<Item> items;
    items.reserve(size_t(sums_.size()));
    refreshRanks(order);
    const std::vector<int>& first = order == Order::ByName ? nameRank_ : clientRank_;
    for (auto it = sums_.cbegin(); it != sums_.cend(); ++it) {
        const double pledge = settled(it->pledge), free = settled(it->free);
        if (dropZeroTotal && isZero(pledge + free)) continue;
        const LineKey& k = it.key();
        items.push_back({{first[size_t(k.client)], textRank_[size_t(k.account)], textRank_[size_t(k.type)], scripRank_[size_t(k.scrip)]},
                         k, pledge, free});
    }
    sums_.clear();
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    std::vector<HoldingLine> lines;
    lines.reserve(items.size());
    for (const Item& i : items) {
        HoldingLine l;
        l.memberAcNo = texts.text(i.key.account);
        l.type = texts.text(i.key.type);
        const auto& c = clients.at(i.key.client);
        l.shortNm = c[0];
        l.parName = c[1];
        l.itaxNo = c[2];
        const auto& s = scrips.at(i.key.scrip);
        l.isin = s[0];
        l.shName = s[1];
        l.secType = securityType(l.isin);
        l.pledge = i.pledge;
        l.free = i.free;
        l.total = settled(i.pledge + i.free);
        lines.push_back(std::move(l));
    }
    return lines;
}

void LineGroups::refreshRanks(Order order)
{
    // The texts only grow: their ranks change only when new ones came.
    if (textRank_.size() != size_t(texts.size())) textRank_ = texts.ranks();
    if (scripRank_.size() != size_t(scrips.size())) scripRank_ = scrips.ranks();
    if (clientRank_.size() == size_t(clients.size()) && (order == Order::ByCode || nameRank_.size() == clientRank_.size())) return;
    clientRank_ = clients.ranks();
    if (order == Order::ByCode) return;
    std::vector<int> ids(size_t(clients.size()));
    std::iota(ids.begin(), ids.end(), 0);
    std::stable_sort(ids.begin(), ids.end(), [this](int a, int b) {
        const QString &na = clients.at(a)[1], &nb = clients.at(b)[1];
        return na != nb ? na < nb : clientRank_[size_t(a)] < clientRank_[size_t(b)];
    });
    nameRank_.assign(ids.size(), 0);
    for (size_t i = 0; i < ids.size(); ++i) nameRank_[size_t(ids[i])] = int(i);
}

}  // namespace tamvex::holding
