// The opening-stock batch: the owner's TRNMAST_OPN rebuilt from another database's trade
// book. Each client of that book (station accounts left out) has its delivery trades matched
// first in, first out, and the stock it still holds becomes opening purchases.
#pragma once

#include <QDate>
#include <QString>

#include "gains/FifoRun.h"

namespace tamvex {
class Session;
}

namespace tamvex::gains {

// The setting that names the other database: on our engines a schema (or attached file) of
// the same data source. Empty by default; the batch refuses to run without it.
inline constexpr const char* kOpeningStockSchemaSetting = "Firms/OpeningStockSchema";

struct OpeningStockOptions {
    QDate from;  // first trade date of the other book matched, inclusive
    QDate to;    // last trade date, inclusive
    FifoRate rate = FifoRate::Market;
    int passClients = 5000;  // clients matched in one pass
};

struct OpeningStockResult {
    bool done = false;  // false when refused (the setting is empty or names no schema)
    qint64 clients = 0; // clients listed
    int passes = 0;     // passes run, the last one finding no client
    qint64 rows = 0;    // opening rows written
};

// In one transaction, under the lock of the whole TRNMAST_OPN: lists the other book's clients
// in this connection's work table FIFO_CLIENT (status "N"), empties TRNMAST_OPN, then works
// in passes. Before each pass the pending clients are counted; the batch stops when the count
// equals the previous one (which starts at 0). A pass takes the first `passClients` pending
// clients by code, reads their delivery trades ("DL" or empty type, quantities whole, rates
// to 4 decimals) in one query, matches them (matchFifo) and writes one opening row per stock
// row (TRN_SETTNO and TRN_DELVSETTNO "NNOPEN", the quantity held, the purchase rate as market
// and net rate, the purchase date, TRN_BALQTY 0, "N", "DL", APFLAG "A", TRN_SLNO from SYSADM's
// SYSDBSEQUENCE), then marks those clients "Y". std::invalid_argument for a missing date;
// DbError with nothing changed.
OpeningStockResult runOpeningStock(Session& session, const OpeningStockOptions& options);

}  // namespace tamvex::gains
