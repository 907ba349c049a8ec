// A client's commodity derivative positions of one day, one row per series: the day's trades,
// the brought-forward lines and the option series still open from earlier days, with their
// quantities, buy, sell and net values, the day's closing price, the mark-to-market and the
// carried-forward quantity in market lots.
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::daily {

struct PositionQuery {
    QString sql;
    Binds binds;
};

// The query of the positions on `tradeDate` in the schema `owner`. An exchange of exactly
// "All" adds no exchange condition, an empty client no client condition. Columns: SYMBOL,
// EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, BFQTY, BF_VALUE, PURQTY, PUR_VALUE, SALEQTY, SALE_VALUE,
// NET_QTY, CFQTY, NET_VALUE, MTM, CLOSE_RATE, then the row's CLIENTCODE and EXCHANGE; no order.
PositionQuery GetQueryRangeNew(const QString& owner, const QDate& tradeDate, const QString& client,
                               const QString& exchange);

}  // namespace tamvex::zarvo::daily
