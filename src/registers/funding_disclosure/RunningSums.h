// Sums per key (a party, a client's scrip) that run forward through a list of days: each
// key's opening sum up to the first day, then the later movements added as the days are
// passed. Two reads of the ledger (the opening and the month's movements) give the balance of
// every key on every day, instead of one scan of the whole ledger per day. Amounts are whole
// units (paise, thousandths of a share), so the sums are exact.
#pragma once

#include <QDate>
#include <algorithm>
#include <vector>

namespace tamvex::registers {

class RunningSums {
public:
    // Keys are 0 .. size-1; a key past the end grows the sums.
    void open(int key, qint64 amount)
    {
        grow(key);
        opening_[size_t(key)] += amount;
    }
    void move(const QDate& day, int key, qint64 amount)
    {
        grow(key);
        moves_.push_back({day, key, amount});
        sorted_ = false;
    }
    // The sums on `day`: the opening plus every movement up to that day. Days may come in any
    // order; going back starts again from the opening.
    void advanceTo(const QDate& day)
    {
        if (!sorted_) {
            std::stable_sort(moves_.begin(), moves_.end(), [](const Move& a, const Move& b) { return a.day < b.day; });
            sorted_ = true;
            restart();
        }
        if (day < day_) restart();
        while (next_ < moves_.size() && moves_[next_].day <= day) {
            sums_[size_t(moves_[next_].key)] += moves_[next_].amount;
            ++next_;
        }
        day_ = day;
    }
    qint64 at(int key) const { return size_t(key) < sums_.size() ? sums_[size_t(key)] : 0; }
    int size() const { return int(opening_.size()); }

private:
    struct Move {
        QDate day;
        int key;
        qint64 amount;
    };
    void grow(int key)
    {
        if (size_t(key) >= opening_.size()) opening_.resize(size_t(key) + 1, 0);
    }
    void restart()
    {
        sums_ = opening_;
        next_ = 0;
        day_ = QDate();
    }

    std::vector<qint64> opening_, sums_;
    std::vector<Move> moves_;
    size_t next_ = 0;
    QDate day_;
    bool sorted_ = false;
};

}  // namespace tamvex::registers
