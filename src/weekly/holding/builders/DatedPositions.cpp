#include "weekly/holding/builders/DatedPositions.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace tamvex::holding {

int Texts::id(const QString& text)
{
    if (text.isEmpty()) return 0;
    const auto it = ids_.constFind(text);
    if (it != ids_.constEnd()) return *it;
    const int n = int(texts_.size());
    texts_.push_back(text);
    ids_.insert(text, n);
    return n;
}

std::vector<int> Texts::ranks() const
{
    std::vector<int> order(texts_.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [this](int a, int b) { return texts_[size_t(a)] < texts_[size_t(b)]; });
    std::vector<int> rank(texts_.size());
    for (size_t i = 0; i < order.size(); ++i) rank[size_t(order[i])] = int(i);
    return rank;
}

size_t qHash(const PositionKey& k, size_t seed) noexcept
{
    size_t h = seed ^ 0x9E3779B97F4A7C15ULL;
    for (const qint32 v : {k.part, k.account, k.type, k.client, k.scrip, k.extra})
        h = (h ^ size_t(quint32(v))) * 0x100000001B3ULL;
    return h ^ (h >> 29);
}

void PositionTable::clear()
{
    entries_.clear();
    std::fill(slots_.begin(), slots_.end(), kFree);
}

namespace {

// The first slot of a hash in a table of 2^(64 - shift) slots.
size_t firstSlot(size_t hash, int shift) { return size_t((quint64(hash) * 0x9E3779B97F4A7C15ULL) >> shift); }

}  // namespace

void PositionTable::grow()
{
    slots_.assign(std::max<size_t>(1024, slots_.size() * 2), kFree);
    shift_ = 64 - std::countr_zero(slots_.size());
    const size_t mask = slots_.size() - 1;
    for (size_t n = 0; n < entries_.size(); ++n) {
        const size_t h = qHash(entries_[n].key);
        size_t i = firstSlot(h, shift_);
        while (slots_[i] != kFree) i = (i + 1) & mask;
        slots_[i] = slot(h, n);
    }
}

void PositionTable::add(const PositionKey& key, double qty, qint64 rows)
{
    if (entries_.size() * 2 >= slots_.size()) grow();
    const size_t mask = slots_.size() - 1;
    const size_t h = qHash(key);
    const quint32 tag = quint32(h);
    for (size_t i = firstSlot(h, shift_);; i = (i + 1) & mask) {
        quint64& s = slots_[i];
        if (s == kFree) {
            s = slot(h, entries_.size());
            entries_.push_back({key, {qty, rows}});
            return;
        }
        if (quint32(s >> 32) != tag) continue;
        Entry& e = entries_[size_t(quint32(s))];
        if (e.key != key) continue;
        if (e.position.rows == 0) e.position.qty = 0;  // it had dropped out: its rows start afresh
        e.position.qty += qty;
        e.position.rows += rows;
        return;
    }
}

void PositionTable::fit(size_t more)
{
    const size_t want = entries_.size() + more;
    if (entries_.capacity() <= want + want / 8) return;
    std::vector<Entry> fitted;
    fitted.reserve(want);
    fitted.insert(fitted.end(), entries_.begin(), entries_.end());
    entries_.swap(fitted);
}

const std::vector<PositionKey>& DatedPositions::keysOf(const PositionStream& s, const Fields& r)
{
    keys_.clear();
    if (s.keys) {
        s.keys(r, keys_);
        return keys_;
    }
    const PositionKey k = s.key(r);
    if (k.part >= 0) keys_.push_back(k);
    return keys_;
}

void DatedPositions::load(Db& db, const QDate& from, const QDate& to)
{
    positions_.clear();
    changes_.clear();
    next_ = 0;
    for (const PositionStream& s : streams_) {
        const QString keys = s.keyColumns.join(QStringLiteral(", "));
        Binds binds = s.binds;
        binds.push_back({QStringLiteral("POS_F"), from});
        binds.push_back({QStringLiteral("POS_T"), to});
        const QString open = s.ends ? QStringLiteral(" AND E > :POS_F") : QString();
        const QString first = s.firstDaySelect.isEmpty() ? s.select : s.firstDaySelect;
        const int q = int(s.keyColumns.size());
        if (s.ends && to > from) {
            // Every row that holds on a day of the period, read once: its part of the first
            // day, and its start and end within the period as changes.
            Result rows = db.query(QStringLiteral("SELECT %1, Q, S, E FROM (%2) X WHERE S <= :POS_T AND E > :POS_F AND S < E").arg(keys, s.select),
                                   binds);
            const qint64 f = from.toJulianDay(), t = to.toJulianDay();
            while (rows.step()) {
                const Fields& r = rows.fields();
                const std::vector<PositionKey>& ks = keysOf(s, r);
                if (ks.empty()) continue;
                const double qty = r.num(q);
                const qint64 start = r.date(q + 1).toJulianDay(), end = r.date(q + 2).toJulianDay();
                for (const PositionKey& k : ks) {
                    if (start <= f) apply(k, qty, 1);
                    else changes_.push_back({start, k, qty, 1});
                    if (end <= t) changes_.push_back({end, k, -qty, -1});
                }
            }
            continue;
        }
        if (s.smallGroups) {
            Result rows = db.query(QStringLiteral("SELECT %1, Q FROM (%2) X WHERE S <= :POS_F%3").arg(keys, first, open), binds);
            while (rows.step()) {
                const Fields& r = rows.fields();
                for (const PositionKey& k : keysOf(s, r)) apply(k, r.num(q), 1);
            }
        } else {
            Result base = db.query(QStringLiteral("SELECT %1, SUM(Q), COUNT(*) FROM (%2) X WHERE S <= :POS_F%3 GROUP BY %1").arg(keys, first, open),
                                   binds);
            while (base.step()) {
                const Fields& r = base.fields();
                for (const PositionKey& k : keysOf(s, r)) apply(k, r.num(q), r.i64(q + 1));
            }
        }
        if (to <= from) continue;
        // Rows that start within the period.
        const QString changes = QStringLiteral("SELECT %1, S, SUM(Q), COUNT(*) FROM (%2) X WHERE S > :POS_F AND S <= :POS_T GROUP BY %1, S")
                                    .arg(keys, s.select);
        Result moved = db.query(changes, binds);
        while (moved.step()) {
            const Fields& r = moved.fields();
            for (const PositionKey& k : keysOf(s, r)) changes_.push_back({r.date(q).toJulianDay(), k, r.num(q + 1), r.i64(q + 2)});
        }
    }
    std::stable_sort(changes_.begin(), changes_.end(), [](const Change& a, const Change& b) { return a.day < b.day; });
    // Each change may add a key at most.
    changes_.shrink_to_fit();
    positions_.fit(changes_.size());
}

void DatedPositions::advanceTo(const QDate& day)
{
    const qint64 j = day.toJulianDay();
    for (; next_ < changes_.size() && changes_[next_].day <= j; ++next_) {
        const Change& c = changes_[next_];
        apply(c.key, c.qty, c.rows);
    }
}

}  // namespace tamvex::holding
