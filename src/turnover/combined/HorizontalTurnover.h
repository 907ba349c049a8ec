// The horizontal turnover report: one row per group of the report type, a column set per
// exchange segment (13 segment flags spread into 38 report columns) and the row's total
// turnover and brokerage; the screen closes it with the " Net : " row.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/db/Db.h"
#include "turnover/combined/TurnoverOptions.h"

namespace tamvex {
class Session;
}

namespace tamvex::turnover {

// A segment flag of the trade and charge rows and the client-day columns it feeds.
struct HorizontalFlag {
    const char* flag;    // "NNN", "NFOOPT", ...
    const char* column;  // column prefix: "NSE_JOBB", "NFO_OPT", ...
    bool lots;           // an option segment: lots are summed too
};
const std::vector<HorizontalFlag>& horizontalFlags();

// The client-day statement: every segment flag spread into its columns per client and day
// (BR, BRANCH_NAME, RMCODE, REGIONCODE, DT, CODE, NAME, then the 30 amount columns). Needs the
// currency link (a refusal names it).
QString horizontalClientDaySql(Session& session, const TurnoverOptions& o, Binds& binds);

// The 38 report columns' headings, in order.
QStringList horizontalAmountHeadings();

// The report's rows, asking for the " Net : " row. Every segment is read whatever the
// segment list, "All Exchange", "Without TM" and "Ignore Settletype" say.
TurnoverRowSet horizontalTurnover(Session& session, const TurnoverOptions& o);

}  // namespace tamvex::turnover
