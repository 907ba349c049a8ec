// What the capital gain statement (Long Grid, from the FIFO screen's Grid Show) reads in the
// demo firm: funded sales of part of the funded purchases, so the FIFO run matches parcels
// and leaves stock, and the brokerage of the bills of the clients with funded trades.
#pragma once

#include <QString>

namespace tamvex {

class Db;

// Rows written or filled. The trades and bills must be there.
qint64 addCapitalGainDemoRows(Db& db, const QString& owner);

}  // namespace tamvex
