// Gathering a date's holding lines: quantities summed per account, type, client and
// security, then given out as lines in a fixed order.
#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <vector>

#include "weekly/holding/builders/DatedPositions.h"
#include "weekly/holding/builders/HoldingSource.h"

namespace tamvex::holding {

// Tuples of three texts, kept once and known by number (from 0).
class TextTriples {
public:
    int id(const QString& a, const QString& b, const QString& c);
    const std::array<QString, 3>& at(int id) const { return items_[size_t(id)]; }
    int size() const { return int(items_.size()); }
    // Each number's place when the tuples are sorted by their texts in turn.
    std::vector<int> ranks() const;

private:
    QHash<QString, int> ids_;
    std::vector<std::array<QString, 3>> items_;
};

// What a line is: the member's account and its type, the client (exchange code, name,
// PAN) and the security (ISIN, symbol, scrip code or other distinction).
struct LineKey {
    qint32 account = 0, type = 0, client = 0, scrip = 0;
    bool operator==(const LineKey&) const = default;
};
size_t qHash(const LineKey& k, size_t seed = 0) noexcept;

class LineGroups {
public:
    Texts texts;          // accounts and types
    TextTriples clients;  // exchange code, name, PAN
    TextTriples scrips;   // ISIN, symbol, scrip code

    // Adds to a line's sums; the first add after order() starts the sums afresh.
    void add(const LineKey& key, double pledge, double free);
    bool empty() const { return sums_.empty(); }

    enum class Order {
        ByCode,  // exchange code, account, type, ISIN, symbol
        ByName,  // client name, then as ByCode
    };
    // The lines; with dropZeroTotal a line whose pledged and free add up to 0 is left out.
    // The sums are emptied.
    std::vector<HoldingLine> take(bool dropZeroTotal, Order order);
    // The same into `lines` (emptied first), keeping its memory.
    void take(bool dropZeroTotal, Order order, std::vector<HoldingLine>& lines);

    // The same a piece at a time: order() sorts the lines (as take() does), then lines() gives
    // `count` of them from `first` into `out` (emptied first), as often as asked, until the
    // next add(). views() gives them with views of the groups' texts instead of copies, which
    // keep no count of their users (QString::fromRawData) and hold only while the groups live.
    void order(bool dropZeroTotal, Order order);
    size_t ordered() const { return packedOrder_ ? packed_.size() : items_.size(); }
    void lines(size_t first, size_t count, std::vector<HoldingLine>& out) const;
    void views(size_t first, size_t count, std::vector<HoldingLine>& out) const;

private:
    template <bool Views>
    void give(size_t first, size_t count, std::vector<HoldingLine>& out) const;
    void restart();  // the sums emptied
    void refreshRanks(Order order);
    void sortPacked(int bits);  // packed_ by its keys of `bits` bits
    void grow();
    // A hash's first slot: spread over the table's size.
    size_t slotOf(size_t hash) const { return size_t((quint64(hash) * 0x9E3779B97F4A7C15ULL) >> shift_); }
    // Each slot: the low half of its key's hash above the index into sums_; kFree: free. A key
    // is compared only where the halves match, so a probe seldom reads a sum.
    static constexpr quint64 kFree = ~quint64(0);
    static quint64 slot(size_t hash, size_t index) { return quint64(quint32(hash)) << 32 | quint32(index); }
    struct Sum {
        LineKey key;
        double pledge = 0, free = 0;
    };
    struct Item {
        quint64 high, low;  // the ranks of client, account, type and scrip
        qint32 sum;
    };
    // The sums in the order their keys came, found through an open-addressed table of
    // their indexes. Both keep their memory from one date to the next.
    std::vector<Sum> sums_;
    std::vector<quint64> slots_;
    int shift_ = 64;
    bool ordered_ = false;      // the order of sums_ is known, in packed_ or else in items_
    bool packedOrder_ = false;  // in packed_
    std::vector<Item> items_;
    struct Packed {
        quint64 key;  // the four ranks in one number
        qint32 sum;
    };
    std::vector<Packed> packed_, spare_;
    std::vector<QString> secTypes_;  // of each scrip
    std::vector<int> textRank_, clientRank_, scripRank_, nameRank_;
    std::vector<int> textOrder_;                // the texts' numbers in the order of their ranks
    std::vector<quint8> used_;                  // of each text: 1 as an account, 2 as a type
    std::vector<int> accountRank_, typeRank_;  // among the texts so used
};

}  // namespace tamvex::holding
