// "MARGIN Report" (RowstoCol): clients' margin figures per day over a range from FOMARGIN,
// with the day's derivatives bill MTM and, on the first day, the value of the open option
// positions at that day's closing prices; and the pivoted layout, three columns per day.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/schema/OwnTable.h"
#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::dmargin {

// The back-office columns the report reads that an older back office may lack.
extern const OwnColumns kFoMarginCollateral;
extern const OwnColumns kFoBillStt;
extern const OwnColumns kFoTrnSummMultiplier;
void ensureMarginHistoryColumns(Session& session);

struct MarginHistoryQuery {
    QString sql;
    Binds binds;
};

// showdata_N: one row per client and day, ordered by client and day; an empty client: all.
MarginHistoryQuery marginHistory(const QDate& from, const QDate& to, const QString& client);

// showdata_p: one row per client, FO TOTAL, CM TOTAL and PEAK per day of the range.
struct MarginPivot {
    std::vector<QDate> days;  // every day with FOMARGIN rows in the range, whatever the client
    struct Line {
        QString client;
        std::vector<QStringList> perDay;  // per day: empty, or the three figures
    };
    std::vector<Line> lines;
};
MarginPivot marginPivot(Db& db, const QDate& from, const QDate& to, const QString& client);

}  // namespace tamvex::dmargin
