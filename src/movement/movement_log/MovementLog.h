// The movement log: what the stock movement saves of one day recorded in RMS_STATUS (summary,
// one row per client) or RMS_STATUS_DETAIL (one row per moved holding), for one exchange and
// one transaction type. Reads only.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::movement {

// The types the log lists, as the movement saves write them.
QStringList movementLogTypes();

struct MovementLogOptions {
    QDate date;        // WDATE of the rows
    QString exchange;  // "NSE" or "BSE"
    QString type;      // TYPE of the rows
    bool detail = false;
};

// The query of the log: the summary's columns, with the MTF figures for the MTF types, or the
// detail's. Identifiers come from the session (owner's tables); every value is bound.
struct MovementLogQuery {
    QString sql;
    Binds binds;
};
MovementLogQuery movementLogQuery(Session& session, const MovementLogOptions& options);

// The grid's title lines: company, type, "Exchange :NSE", "Dates :<from> To <to>", empty.
QStringList movementLogTitle(const QString& company, const QString& type, const QString& exchange, const QString& from,
                             const QString& to);

// The export's name: the type, then the From date's digits, then ".xls".
QString movementLogFileName(const QString& type, const QString& fromText);

}  // namespace tamvex::movement
