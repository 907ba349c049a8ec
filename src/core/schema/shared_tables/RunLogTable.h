// The run log: one row for each screen run that wrote to the data source or failed, written
// by the handler frame (core/screen/HandlerGuard) in a transaction of its own. STARTED and
// ENDED hold the server's date, STARTED_TIME and ENDED_TIME its time (hh:mm:ss).
#pragma once

#include <QDateTime>
#include <QString>

#include "core/schema/OwnTable.h"

namespace tamvex {

class Db;

extern const OwnTable kRunLog;
extern const char* const kRunLogSequence;  // its numbers (PostgreSQL)

struct RunLogEntry {
    QString user;
    QString workstation;
    QString screen;   // the window's title
    QString run;      // the button's caption, or the name of the control the run came from
    QString key;      // what the run replaced last ("OWNER.TABLE 2026-12-28")
    QDateTime started;
    QDateTime ended;
    qint64 rows = 0;  // rows written (rolled back or not)
    QString outcome;  // "done", "error: ...", "stopped"
};

// Creates the table (and on PostgreSQL its number sequence) when missing.
void ensureRunLogTable(Db& db, const QString& owner);

// Adds the entry, every text cut to its column's width, in a transaction of its own (or the
// caller's); in one of its own on PostgreSQL it waits at most two seconds for a lock. A
// missing table is created first. DbError when the row could not be written.
void writeRunLog(Db& db, const QString& owner, const RunLogEntry& entry);

}  // namespace tamvex
