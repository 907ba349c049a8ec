// The vertical turnover report: per exchange label and grouping, the cash jobbing and
// delivery, the derivative futures and options turnover and brokerage, option lots, totals
// and the buy and sell splits (19 sums), in one statement over the cash, F&O, commodity and
// currency row sets.
#pragma once

#include <QString>

#include "platform/db/Db.h"
#include "turnover/combined/TurnoverOptions.h"

namespace tamvex::turnover {

struct TurnoverStatement {
    QString sql;
    Binds binds;
    QStringList headings;
    std::vector<TurnoverColumn> kinds;
};

// The statement for the options: its row sets by the segment, grouped and ordered by the
// report type. Throws kit::Refusal when currency rows are asked for without a currency link.
TurnoverStatement verticalTurnoverStatement(Session& session, const TurnoverOptions& o);

// The statement's rows.
TurnoverRowSet verticalTurnover(Session& session, const TurnoverOptions& o);

}  // namespace tamvex::turnover
