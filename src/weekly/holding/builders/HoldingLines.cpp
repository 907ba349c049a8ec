#include "weekly/holding/builders/HoldingLines.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <utility>

#include "platform/db/numbers/Rounding.h"
#include "weekly/holding/builders/HoldingMasters.h"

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
    if (ordered_) restart();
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

// A view of `from` in `to`, unless `to` is one already: no count of users is kept, so neither
// thread of a run that makes lines on one and writes them on another waits on the other's.
inline void view(QString& to, const QString& from)
{
    if (to.constData() == from.constData() && to.size() == from.size() && to.isNull() == from.isNull()) return;
    to = from.isNull() ? QString() : QString::fromRawData(from.constData(), from.size());
}

// Sums of decimals to the precision the ledger keeps.
double settled(double v)
{
    const double r = roundHalfAway(v, 6);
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
    this->order(dropZeroTotal, order);
    give<false>(0, ordered(), lines);
    restart();
}

void LineGroups::restart()
{
    sums_.clear();
    std::fill(slots_.begin(), slots_.end(), kFree);
    ordered_ = false;
}

void LineGroups::order(bool dropZeroTotal, Order order)
{
    refreshRanks(order);
    const std::vector<int>& first = order == Order::ByName ? nameRank_ : clientRank_;
    // The accounts and the types ranked among the texts the sums use as such, in the order of
    // all texts: the same order in fewer digits to sort by.
    used_.assign(size_t(texts.size()), 0);
    for (const Sum& s : sums_) {
        used_[size_t(s.key.account)] |= 1;
        used_[size_t(s.key.type)] |= 2;
    }
    accountRank_.resize(used_.size());
    typeRank_.resize(used_.size());
    int accounts = 0, types = 0;
    for (const int id : textOrder_) {
        if (used_[size_t(id)] & 1) accountRank_[size_t(id)] = accounts++;
        if (used_[size_t(id)] & 2) typeRank_[size_t(id)] = types++;
    }
    // Each rank is below the count of its kind: where the four fit in 64 bits together, the
    // lines are sorted by that number, else by the four in turn. Every rank is a place of its
    // own: the order is total.
    const int c = std::bit_width(quint64(clients.size())), a = std::bit_width(quint64(accounts)),
              t = std::bit_width(quint64(types)), s = std::bit_width(quint64(scrips.size()));
    packed_.clear();
    items_.clear();
    packedOrder_ = c + a + t + s <= 64;
    if (packedOrder_) packed_.reserve(sums_.size());
    else items_.reserve(sums_.size());
    for (size_t n = 0; n < sums_.size(); ++n) {
        Sum& sum = sums_[n];
        sum.pledge = settled(sum.pledge);
        sum.free = settled(sum.free);
        if (dropZeroTotal && isZero(sum.pledge + sum.free)) continue;
        const LineKey& k = sum.key;
        const quint64 client = quint32(first[size_t(k.client)]), account = quint32(accountRank_[size_t(k.account)]),
                      type = quint32(typeRank_[size_t(k.type)]), scrip = quint32(scripRank_[size_t(k.scrip)]);
        if (packedOrder_) packed_.push_back({client << (a + t + s) | account << (t + s) | type << s | scrip, qint32(n)});
        else items_.push_back({client << 32 | account, type << 32 | scrip, qint32(n)});
    }
    if (packedOrder_) sortPacked(c + a + t + s);
    else
        std::sort(items_.begin(), items_.end(), [](const Item& x, const Item& y) { return x.high != y.high ? x.high < y.high : x.low < y.low; });
    for (size_t n = secTypes_.size(); n < size_t(scrips.size()); ++n) secTypes_.push_back(securityType(scrips.at(int(n))[0]));
    ordered_ = true;
}

template <bool Views>
void LineGroups::give(size_t first, size_t count, std::vector<HoldingLine>& out) const
{
    constexpr auto put = Views ? view : share;
    count = std::min(count, ordered() - std::min(first, ordered()));
    // Every field of a line is set: what a place held before keeps its texts where they match.
    out.resize(count);
    for (size_t n = 0; n < count; ++n) {
        const Sum& sum = sums_[size_t(packedOrder_ ? packed_[first + n].sum : items_[first + n].sum)];
        HoldingLine& l = out[n];
        put(l.memberAcNo, texts.text(sum.key.account));
        put(l.type, texts.text(sum.key.type));
        const auto& c = clients.at(sum.key.client);
        put(l.shortNm, c[0]);
        put(l.parName, c[1]);
        put(l.itaxNo, c[2]);
        const auto& s = scrips.at(sum.key.scrip);
        put(l.isin, s[0]);
        put(l.shName, s[1]);
        put(l.secType, secTypes_[size_t(sum.key.scrip)]);
        l.pledge = sum.pledge;
        l.free = sum.free;
        l.total = settled(sum.pledge + sum.free);
    }
}

void LineGroups::lines(size_t first, size_t count, std::vector<HoldingLine>& out) const { give<false>(first, count, out); }

void LineGroups::views(size_t first, size_t count, std::vector<HoldingLine>& out) const { give<true>(first, count, out); }

void LineGroups::sortPacked(int bits)
{
    const size_t n = packed_.size();
    if (n < 4096) {
        std::sort(packed_.begin(), packed_.end(), [](const Packed& x, const Packed& y) { return x.key < y.key; });
        return;
    }
    // By the digits of the key, the lowest first.
    spare_.resize(n);
    constexpr int kDigit = 11;
    constexpr size_t kBuckets = size_t(1) << kDigit;
    std::vector<size_t> count(kBuckets);
    for (int shift = 0; shift < bits; shift += kDigit) {
        std::fill(count.begin(), count.end(), 0);
        for (const Packed& p : packed_) ++count[(p.key >> shift) & (kBuckets - 1)];
        size_t at = 0;
        for (size_t& k : count) at += std::exchange(k, at);
        for (const Packed& p : packed_) spare_[count[(p.key >> shift) & (kBuckets - 1)]++] = p;
        packed_.swap(spare_);
    }
}

void LineGroups::refreshRanks(Order order)
{
    // The texts only grow: their ranks change only when new ones came.
    if (textRank_.size() != size_t(texts.size())) {
        textRank_ = texts.ranks();
        textOrder_.resize(textRank_.size());
        for (size_t id = 0; id < textRank_.size(); ++id) textOrder_[size_t(textRank_[id])] = int(id);
    }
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
