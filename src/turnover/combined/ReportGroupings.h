// The report types of the turnover screen: for each, the leading columns a report shows
// (statement column and heading), and the keys it is grouped and ordered by.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tamvex::turnover {

struct LeadingColumn {
    QString column;   // client-day or charge-row column: "CODE", "DT", ...
    QString heading;  // "Client Code", "Date", ...
};

struct ReportGrouping {
    std::vector<LeadingColumn> leading;  // also the grouping keys
    QStringList orderBy;
};

// The horizontal report's grouping of a report type; nullopt for an unknown type.
std::optional<ReportGrouping> horizontalGrouping(const QString& reportType);
// The report with charges: the same within each exchange label ("EXCH"), but the two
// branch/RM groupings, which have no exchange column.
std::optional<ReportGrouping> chargesGrouping(const QString& reportType);

}  // namespace tamvex::turnover
