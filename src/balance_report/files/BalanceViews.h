// What "Show Calc" and "Show(Format)" lay out in the grid, and the name "Export" gives it.
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::balance {

struct ViewQuery {
    QString sql;
    Binds binds;
};

// The "Segment" box's filter on a column: " AND <column> IN (:SEG0, ...)" with one bound
// entry per comma-separated piece, as typed; empty when the box is empty.
QString segmentFilter(const QString& column, const QString& segments, Binds& binds);

// Every column of the date's EN_PEAK_FINAL_N rows, by segment and client.
ViewQuery showCalcQuery(Session& session, const QDate& date, const QString& segments);
// The date's reported rows laid out as the allocation file (action "U").
ViewQuery showFormatQuery(Session& session, const QDate& date, const QString& segments, bool commodity);

// "ICCCOLL_<member>_<ddmmyyyy>.csv"; without "ICCCOLL_" when the exchange is "NCL".
QString gridExportName(const QString& exch, const QString& memberId, const QDate& date);

}  // namespace tamvex::balance
