// Positions that change with the date, read once for a period: each ledger row holds its
// quantity from a start date (included) to an end date (excluded; or for good). The sums on
// the period's first day come from one query per stream (grouped there, or summed here as its
// rows come), then only the changes of the later days, so a month costs little more than its
// first day. A stream whose rows end is read once for a period: each row that holds on one of
// its days gives its part of the first day and its start and end as changes.
#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex::holding {

// Texts kept once, known by number (0 is the empty text).
class Texts {
public:
    int id(const QString& text);
    const QString& text(int id) const { return texts_[size_t(id)]; }
    int size() const { return int(texts_.size()); }
    // Each number's place when the texts are sorted (byte order of their UTF-16 units).
    std::vector<int> ranks() const;

private:
    QHash<QString, int> ids_;
    std::vector<QString> texts_{QString()};
};

// What a position is kept under; the meaning of the fields is the reader's. part < 0 in a
// key made from a row means: leave the row out.
struct PositionKey {
    qint32 part = 0, account = 0, type = 0, client = 0, scrip = 0, extra = 0;
    bool operator==(const PositionKey&) const = default;
};
size_t qHash(const PositionKey& k, size_t seed = 0) noexcept;

struct Position {
    double qty = 0;
    qint64 rows = 0;  // ledger rows that make it up
};

// The positions by key: a flat open-addressed table. A position whose rows come to none
// drops out (and starts afresh when rows come again).
class PositionTable {
    struct Entry {
        PositionKey key;
        Position position;
    };

public:
    class const_iterator {
    public:
        const PositionKey& key() const { return at_->key; }
        const Position& value() const { return at_->position; }
        const Position& operator*() const { return at_->position; }
        const Position* operator->() const { return &at_->position; }
        const_iterator& operator++()
        {
            ++at_;
            skip();
            return *this;
        }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }

    private:
        friend class PositionTable;
        const_iterator(const Entry* at, const Entry* end) : at_(at), end_(end) { skip(); }
        void skip()
        {
            while (at_ != end_ && at_->position.rows == 0) ++at_;
        }
        const Entry* at_;
        const Entry* end_;
    };

    const_iterator cbegin() const { return {entries_.data(), entries_.data() + entries_.size()}; }
    const_iterator cend() const { return {entries_.data() + entries_.size(), entries_.data() + entries_.size()}; }
    const_iterator begin() const { return cbegin(); }
    const_iterator end() const { return cend(); }

    void clear();
    void add(const PositionKey& key, double qty, qint64 rows);
    // Room for `more` keys beyond those held and not much else: a large table's storage would
    // otherwise keep up to as much again unused.
    void fit(size_t more);

private:
    void grow();
    // Each slot: the low half of its key's hash above the index into entries_; kFree: free.
    // A key is compared only where the halves match, so a probe seldom reads an entry.
    static constexpr quint64 kFree = ~quint64(0);
    static quint64 slot(size_t hash, size_t index) { return quint64(quint32(hash)) << 32 | quint32(index); }
    std::vector<Entry> entries_;
    std::vector<quint64> slots_;
    int shift_ = 64;
};

// One source of positions: a SELECT giving the key columns, then Q (the quantity), S (the
// start date) and, when `ends`, E (the end date). The period's first day is bound as :POS_F
// and its last as :POS_T; with `ends`, only rows that end after the first day count, so the
// select may keep only those.
struct PositionStream {
    QString select;
    // The same rows as `select` for the sums on the period's first day, when they are better
    // read another way (the whole table rather than through an index); empty: `select`.
    QString firstDaySelect;
    Binds binds;
    QStringList keyColumns;
    bool ends = false;
    // The first day's rows fall into groups of a row or two each: summed here as they are
    // read, which costs less than the database's grouping of every row by the key's texts.
    bool smallGroups = false;
    // The key of a grouped row (its key columns come first, in order), read in place.
    std::function<PositionKey(const Fields&)> key;
    // Instead of `key`: the keys a grouped row counts under, each with the row's whole
    // quantity (a row joined here to each of several accounts); none leaves it out.
    std::function<void(const Fields&, std::vector<PositionKey>&)> keys;
};

class DatedPositions {
public:
    void add(PositionStream stream) { streams_.push_back(std::move(stream)); }

    // Reads the sums on `from` and the changes up to `to`. DbError on failure.
    void load(Db& db, const QDate& from, const QDate& to);
    // Applies the changes of the days after the last one up to `day`.
    void advanceTo(const QDate& day);
    // Whether advanceTo(day) would change a position.
    bool changesBy(const QDate& day) const { return next_ < changes_.size() && changes_[next_].day <= day.toJulianDay(); }

    const PositionTable& positions() const { return positions_; }

private:
    struct Change {
        qint64 day;
        PositionKey key;
        double qty;
        qint64 rows;
    };
    void apply(const PositionKey& key, double qty, qint64 rows) { positions_.add(key, qty, rows); }
    // The keys of a grouped row of the stream, into keys_.
    const std::vector<PositionKey>& keysOf(const PositionStream& s, const Fields& r);

    std::vector<PositionStream> streams_;
    PositionTable positions_;
    std::vector<Change> changes_;
    size_t next_ = 0;
    std::vector<PositionKey> keys_;
};

// A quantity that is zero but for the noise of summing decimals.
inline bool isZero(double q) { return q < 5e-7 && q > -5e-7; }

}  // namespace tamvex::holding
