// What the client FIFO and the jobbing pairings share: the rows a pairing works on with
// their places in the order, the split of a purchase and a sale to one quantity, and the run
// over SYSADM.LONGTERM that reads the rows, pairs them in memory and writes them back.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "gains/older/LongTermRows.h"

namespace tamvex {
class Session;
}

namespace tamvex::gains {

// The rows of a pairing, each with its place in the order: its place as read; a rest split
// off a row takes the place of that row.
class PairedRows {
protected:
    explicit PairedRows(std::vector<LongTermRow>& rows);

    // The purchases (quantity above 0) that `take` accepts, in their places.
    std::vector<int> purchases(const std::function<bool(const LongTermRow&)>& take) const;

    // A copy of row i at the end, in i's place; its index.
    int copyOf(int i);

    struct Split {
        int purchaseRest = -1;  // the rest of a larger purchase, a row of its own; -1: none
        int saleRest = -1;      // the rest of a larger sale, to take the sale's place; -1: none
    };
    // Pairs purchase p with sale s at the smaller quantity: p becomes the parcel of that
    // quantity (TRN_BALQTY the quantity, BADLA_RATE the sale's rate), s the sale of minus it
    // with p's date as its TRN_SDATE, and the larger one's rest a row of its own. The flags,
    // the parcel's TRN_SDATE and DAYS are the caller's.
    Split pair(int p, int s);

    std::vector<LongTermRow>& rows_;
    std::vector<qint64> place_;
};

struct LongTermPairing {
    QString what;       // the run's name while it holds the lock
    QString condition;  // the rows it reads and writes back
    bool wholeTable;    // locks the whole table rather than the client's rows
};

// The pairing over SYSADM.LONGTERM for the client box (empty: all clients): the rows of the
// condition (and the client) are read once and handed to `pair`; when it returns true they
// replace the rows read and `afterWrite` runs, all in one transaction under the lock, taken
// before the read. False, with nothing done, when the connection is closed.
bool runLongTermPairing(Session& session, const QString& clientBox, const LongTermPairing& pairing,
                        const std::function<bool(std::vector<LongTermRow>&)>& pair,
                        const std::function<void(Db&)>& afterWrite = {});

}  // namespace tamvex::gains
