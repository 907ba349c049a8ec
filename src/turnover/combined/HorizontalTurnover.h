// The horizontal turnover report: one row per group of the report type, a column set per
// exchange segment (13 segment flags spread into 38 report columns) and the row's total
// turnover and brokerage; below it the " Net : " row of every report column's total.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "turnover/combined/CombinedInputs.h"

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
// (BR, BRANCH_NAME, RMCODE, REGIONCODE, DT, CODE, NAME, then the 30 amount columns).
QString horizontalClientDaySql(const Session& session, const TurnoverReportInputs& in);

// The report's leading columns for a report type (headings) and its amount headings (38).
QStringList horizontalLeadingHeadings(const QString& reportType);
QStringList horizontalAmountHeadings();

// The report's rows (refuses without dates or without the currency link).
TurnoverRows horizontalTurnover(Session& session, const TurnoverReportInputs& in);

// The " Net : " row: " Net : " in the first column, the other leading columns empty, then
// the total of each amount column.
std::vector<QVariant> horizontalNetRow(const TurnoverRows& rows);

}  // namespace tamvex::turnover
