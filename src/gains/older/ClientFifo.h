// The first-in first-out pairing of the long-term trade table: each delivery ("DL") purchase
// is paired with the earliest open sale of its client and scrip dated on or after it (or, the
// other way, on or before it). The purchase's own row becomes the matched parcel; the sale's
// row stays beside it, marked.
#pragma once

#include <QString>
#include <vector>

#include "gains/older/LongTermRows.h"

namespace tamvex {
class Session;
}

namespace tamvex::gains {

enum class SaleDate {
    OnOrAfter,   // a sale made on or after the purchase
    OnOrBefore,  // a sale made on or before it (sold before the shares were bought)
};

struct ClientFifoOutcome {
    bool ran = false;  // false when the first selection held no purchase: nothing was changed
    qint64 pairs = 0;
};

// Pairs the "DL" rows of `rows` in place (rests of split rows are added at the end).
// Purchases (quantity above 0) are visited in the order of the rows, which must be client,
// scrip, date: on or after, whatever their flag (matched ones "M" passed over); on or before,
// only those with an empty flag. Each is paired with the first open sale (empty flag) of its
// client and scrip (blanks trimmed, upper case) in date order that passes the date test:
//   a smaller sale: the purchase's row becomes a parcel of the sale's quantity ("M",
//     TRN_BALQTY the quantity, BADLA_RATE the sale's rate, TRN_SDATE the sale's date, DAYS the
//     sale's date minus the purchase's), the sale "M" with the purchase's date, and the rest
//     of the purchase a row of its own;
//   a larger sale: the parcel as above of the purchase's quantity, the sale "M" at minus that
//     quantity, and the rest of the sale a row of its own in the sale's place;
//   an equal sale: both "M".
// A purchase visited without a pair is marked "D" while the run goes on. A restart that would
// visit the same purchases again (the last purchase of the first selection has a sale it
// cannot take) counts as one of the five further passes. At the end no row keeps "D".
ClientFifoOutcome matchClientFifo(std::vector<LongTermRow>& rows, SaleDate saleDate);

struct ClientFifoRun : ClientFifoOutcome {
    bool done = false;  // false when the connection was closed
};

// The pairing over SYSADM.LONGTERM for the client box (empty: all clients): the "DL" rows
// are read once, paired in memory and written back in one transaction; then every "D" of the
// table, whatever client, is cleared. The whole table is locked for the run. DbError
// (LockTimeout) with nothing changed.
ClientFifoRun runClientFifo(Session& session, const QString& clientBox, SaleDate saleDate);

}  // namespace tamvex::gains
