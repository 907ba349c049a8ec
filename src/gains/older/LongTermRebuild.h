// The rebuild of the long-term trade table: a client's rows of SYSADM.LONGTERM (or every
// client's) replaced by the trades of a period and the client's opening rows of LONGTERM_OP.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
class Session;
}

namespace tamvex::gains {

struct LongTermRebuildOptions {
    QDate from;      // first trade date; no date: no trade is copied
    QDate to;        // last trade date, inclusive; no date: no trade is copied
    QString client;  // as typed; empty: all clients
    bool summaryTable = true;  // "Summary Table": trades of TRNMAST_SUMM, else of the trade book TRNMAST
    bool netRate = false;      // "Net Rate basis": TRN_NETRATE into TRN_MKTRATE, else TRN_MKTRATE
};

struct LongTermRebuildResult {
    bool done = false;     // false when the connection was closed
    qint64 removed = 0;    // the client's earlier rows
    qint64 trades = 0;     // trades copied
    qint64 opening = 0;    // opening rows copied
};

// Makes sure of both tables (in SYSADM), then in one transaction under the lock of the
// client's rows: deletes all of the client's rows, whatever their dates and pairings; copies
// the source's trades of the period (quantities whole, rates to 4 decimals; BADLA_RATE and
// TRANS_FLAG of the trade book, empty from the summary; TRN_SDATE and DAYS empty) and every
// opening row of the client as it stands. Every table is the one of SYSADM. A failure
// leaves the earlier rows; DbError (LockTimeout) with nothing changed.
LongTermRebuildResult rebuildLongTerm(Session& session, const LongTermRebuildOptions& options);

}  // namespace tamvex::gains
