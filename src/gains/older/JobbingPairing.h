// The jobbing pairing of the long-term trade table: among the rows whose brokerage type is
// still empty, a purchase and a sale of one client and scrip on the same day become a jobbing
// pair ("NN"), and a purchase that finds no such sale becomes delivery ("DL").
#pragma once

#include <QString>
#include <vector>

#include "gains/older/LongTermRows.h"

namespace tamvex {
class Session;
}

namespace tamvex::gains {

struct JobbingOutcome {
    bool ran = false;    // false when no purchase had an empty type: nothing was changed
    qint64 pairs = 0;
    // The last purchase visited, blanks trimmed ("Processing Status": Client, Scrip).
    QString client;
    QString scrip;
};

// Pairs `rows` in place (rests of split rows are added at the end). Purchases (quantity above
// 0, empty type) are visited in the order of the rows, which must be client, scrip, date;
// each is paired with the first open sale (empty type) of its client and scrip (blanks
// trimmed, upper case) of its own day:
//   a smaller sale: the purchase keeps the sale's quantity ("NN", TRN_BALQTY the quantity,
//     BADLA_RATE the sale's rate, TRN_SDATE the day), the sale "NN" with the day, and the
//     rest of the purchase becomes a row of its own, visited next;
//   a larger sale: the purchase "NN" as above, the sale "NN" at minus the purchase's
//     quantity, and the rest of the sale a row of its own in the sale's place;
//   an equal sale: both "NN".
// A purchase without such a sale becomes "DL". When the last purchase of a scan is split, its
// rest waits for a further scan; at most five further scans are made, so the rest of a last
// purchase split in the fifth keeps an empty type. A purchase is paired with one sale per visit.
JobbingOutcome pairJobbing(std::vector<LongTermRow>& rows);

struct JobbingRun : JobbingOutcome {
    bool done = false;  // false when the connection was closed
};

// The pairing over SYSADM.LONGTERM for the client box (empty: all clients): the rows of an
// empty type are read once, paired in memory and written back in one transaction under the
// lock of the client's rows. DbError (LockTimeout) with nothing changed.
JobbingRun runJobbing(Session& session, const QString& clientBox);

}  // namespace tamvex::gains
