// The "Margin Process" Calc: the clients' short positions in NFO options sold with the strike
// outside a band around the closing price of the underlying's future (20 % for NIFTY and
// BANKNIFTY up to the limit date, 30 % after it, 40 % for any other symbol; a strike on a
// bound lies inside), carried from the previous working day's rows of MARG_CALC, brought up
// to date with the day's trades, stored as the day's rows. Set-based statements over this
// connection's work tables, in one transaction: a failed run leaves MARG_CALC as it was.
#pragma once

#include <QDate>
#include <QString>

#include "core/schema/OwnTable.h"
#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::dmargin {

extern const OwnTable kMargCalc;

struct ShortOptionDates {
    QDate day;              // "As On Date"
    QDate limit;            // nine months on (the last day of a shorter month)
    QDate prevWorkingDay;   // whose rows are carried
};

// The limit and the previous working day of the As On Date.
ShortOptionDates shortOptionDates(Session& session, const QDate& day);

// CALC: replaces the day's MARG_CALC rows; rows stored.
qint64 calcShortOptions(Session& session, const ShortOptionDates& dates);

struct ShortOptionListing {
    QString sql;
    Binds binds;
};
// The latest day up to today with an NFO option trade: the screen's default date; invalid
// when there is none.
QDate lastOptionTradeDay(Session& session);

// "Show": the day's stored positions, without RATE.
ShortOptionListing showShortOptions(const QDate& day);

}  // namespace tamvex::dmargin
