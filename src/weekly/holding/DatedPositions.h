// Positions that change with the date, read once for a period: each ledger row holds its
// quantity from a start date (included) to an end date (excluded; or for good). The sums on
// the period's first day come from one grouped query per stream, then only the changes of
// the later days, so a month costs little more than its first day.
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

// One source of positions: a SELECT giving the key columns, then Q (the quantity), S (the
// start date) and, when `ends`, E (the end date).
struct PositionStream {
    QString select;
    Binds binds;
    QStringList keyColumns;
    bool ends = false;
    // The key of a grouped row (its key columns come first, in order).
    std::function<PositionKey(const Row&)> key;
};

class DatedPositions {
public:
    void add(PositionStream stream) { streams_.push_back(std::move(stream)); }

    // Reads the sums on `from` and the changes up to `to`. DbError on failure.
    void load(Db& db, const QDate& from, const QDate& to);
    // Applies the changes of the days after the last one up to `day`.
    void advanceTo(const QDate& day);

    const QHash<PositionKey, Position>& positions() const { return positions_; }

private:
    struct Change {
        qint64 day;
        PositionKey key;
        double qty;
        qint64 rows;
    };
    void apply(const PositionKey& key, double qty, qint64 rows);

    std::vector<PositionStream> streams_;
    QHash<PositionKey, Position> positions_;
    std::vector<Change> changes_;
    size_t next_ = 0;
};

// A quantity that is zero but for the noise of summing decimals.
inline bool isZero(double q) { return q < 5e-7 && q > -5e-7; }

}  // namespace tamvex::holding
