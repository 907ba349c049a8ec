// A trade as both FIFO selections read it (the matching run's and the opening stock's).
#pragma once

#include "gains/FifoMatching.h"
#include "platform/db/Db.h"

namespace tamvex::gains {

// The trade of a row whose first six columns are the client, scrip, symbol, trade date,
// quantity (a whole number) and rate; the other fields empty.
FifoRow fifoTradeRow(const Row& row);

}  // namespace tamvex::gains
