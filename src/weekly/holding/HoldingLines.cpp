#include "weekly/holding/HoldingLines.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <utility>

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
    if (sums_.size() * 2 >= slots_.size()) grow();
    const size_t mask = slots_.size() - 1;
    const size_t h = qHash(key);
    const quint32 tag = quint32(h);
    for (size_t i = slotOf(h); ; i = (i + 1) & mask) {
        quint64& s = slots_[i];
        if (s == kFree) {
            s = slot(h, sums_.size());
            sums_.push_back({key, pledge, free});
            return;
        }
        if (quint32(s >> 32) != tag) continue;
        Sum& sum = sums_[size_t(quint32(s))];
        if (sum.key == key) {
            sum.pledge += pledge;
            sum.free += free;
            return;
        }
    }
}

void LineGroups::grow()
{
    slots_.assign(std::max<size_t>(1024, slots_.size() * 2), kFree);
    shift_ = 64 - std::countr_zero(slots_.size());
    const size_t mask = slots_.size() - 1;
    for (size_t n = 0; n < sums_.size(); ++n) {
        const size_t h = qHash(sums_[n].key);
        size_t i = slotOf(h);
        while (slots_[i] != kFree) i = (i + 1) & mask;
        slots_[i] = slot(h, n);
    }
}

namespace {

// `from` into `to`, unless `to` holds it already: a line mostly holds the texts its place held
// the day before, and a copy costs two atomic counts.
inline void share(QString& to, const QString& from)
{
    if (!to.isSharedWith(from) || to.constData() != from.constData() || to.size() != from.size()) to = from;
}

// Sums of decimals to the precision the ledger keeps.
double settled(double v)
{
    const double r = std::round(v * 1e6) / 1e6;
    return r == 0 ? 0.0 : r;
}

}  // namespace

std::vector<HoldingLine> LineGroups::take(bool dropZeroTotal, Order order)
{
    std::vector<HoldingLine> lines;
    take(dropZeroTotal, order, lines);
    return lines;
}

void LineGroups::take(bool dropZeroTotal, Order order, std::vector<HoldingLine>& lines)
{
    refreshRanks(order);
    const std::vector<int>& first = order == Order::ByName ? nameRank_ : clientRank_;
    items_.clear();
    items_.reserve(sums_.size());
    for (size_t n = 0; n < sums_.size(); ++n) {
        Sum& s = sums_[n];
        s.pledge = settled(s.pledge);
        s.free = settled(s.free);
        if (dropZeroTotal && isZero(s.pledge + s.free)) continue;
        const LineKey& k = s.key;
        // Every rank is a place of its own: the order is total.
        items_.push_back({quint64(quint32(first[size_t(k.client)])) << 32 | quint32(textRank_[size_t(k.account)]),
                          quint64(quint32(textRank_[size_t(k.type)])) << 32 | quint32(scripRank_[size_t(k.scrip)]),
                          qint32(n)});
    }
    sortItems();
    for (size_t n = secTypes_.size(); n < size_t(scrips.size()); ++n) secTypes_.push_back(securityType(scrips.at(int(n))[0]));
    // Every field of a line is set: the lines of the day before keep their place.
    lines.resize(items_.size());
    for (size_t n = 0; n < items_.size(); ++n) {
        const Sum& sum = sums_[size_t(items_[n].sum)];
        HoldingLine& l = lines[n];
        share(l.memberAcNo, texts.text(sum.key.account));
        share(l.type, texts.text(sum.key.type));
        const auto& c = clients.at(sum.key.client);
        share(l.shortNm, c[0]);
        share(l.parName, c[1]);
        share(l.itaxNo, c[2]);
        const auto& s = scrips.at(sum.key.scrip);
        share(l.isin, s[0]);
        share(l.shName, s[1]);
        share(l.secType, secTypes_[size_t(sum.key.scrip)]);
        l.pledge = sum.pledge;
        l.free = sum.free;
        l.total = settled(sum.pledge + sum.free);
    }
    sums_.clear();
    std::fill(slots_.begin(), slots_.end(), kFree);
}

void LineGroups::sortItems()
{
    // Each rank is below the count of its kind: where the four fit in 64 bits together, the
    // items are sorted by the digits of that number. Every rank is a place of its own, so any
    // sort gives the one order.
    const int c = std::bit_width(quint64(clients.size())), t = std::bit_width(quint64(texts.size())),
              s = std::bit_width(quint64(scrips.size()));
    if (c + 2 * t + s > 64 || items_.size() < 4096) {
        std::sort(items_.begin(), items_.end(),
                  [](const Item& a, const Item& b) { return a.high != b.high ? a.high < b.high : a.low < b.low; });
        return;
    }
    const size_t n = items_.size();
    packed_.resize(n);
    spare_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Item& it = items_[i];
        packed_[i] = {(it.high >> 32) << (2 * t + s) | (it.high & 0xFFFFFFFFu) << (t + s) | (it.low >> 32) << s | (it.low & 0xFFFFFFFFu),
                      it.sum};
    }
    constexpr int kDigit = 11;
    constexpr size_t kBuckets = size_t(1) << kDigit;
    std::vector<size_t> count(kBuckets);
    for (int shift = 0; shift < c + 2 * t + s; shift += kDigit) {
        std::fill(count.begin(), count.end(), 0);
        for (const Packed& p : packed_) ++count[(p.key >> shift) & (kBuckets - 1)];
        size_t at = 0;
        for (size_t& k : count) at += std::exchange(k, at);
        for (const Packed& p : packed_) spare_[count[(p.key >> shift) & (kBuckets - 1)]++] = p;
        packed_.swap(spare_);
    }
    for (size_t i = 0; i < n; ++i) items_[i].sum = packed_[i].sum;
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
