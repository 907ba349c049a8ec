// "Save" of the stock movement screen: the listed moves into the movement table DEMATLGR_POA,
// a detail row per move into the movement log RMS_STATUS_DETAIL and a summary row per client
// into RMS_STATUS, then the POA ids of the day's moves, all in one transaction.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "movement/holding_block/FoMarginMovement.h"
#include "movement/holding_block/HoldingBlock.h"
#include "movement/holding_block/MtfReverse.h"

namespace tamvex {
class Session;
}

namespace tamvex::movement {

struct SaveOptions {
    QDate holdingDate;  // DDATE of the moves, WDATE of the log rows
    QDate execDate;     // SCROLLDATE of the moves
    QString exchange;   // EXCHANGE of the log rows
    Beneficiary target; // the account the moves go to
    Beneficiary source; // the account the MTF account rows ("BN") come from
    bool poaInclude = false;  // stamp the POA ids afterwards
};

struct SaveResult {
    qint64 moves = 0;       // DEMATLGR_POA rows
    qint64 details = 0;     // RMS_STATUS_DETAIL rows
    qint64 summaries = 0;   // RMS_STATUS rows
    qint64 poaStamped = 0;  // moves given a POA id
    QStringList unreachable;  // depository links whose POA records could not be read
};

// The Excel copy of the grid at a save: "<type>_dd-MM-yyyy HHmmss.xls" (written as .xlsx).
QString movementWorkbookName(const QString& type, const QDateTime& at);

// Records the F&O margin moves whose quantity is above 0 (kind "PO" into the target
// account). Nothing is written when there is none. DbError on failure, with nothing written.
SaveResult saveFoMarginMoves(Session& session, const SaveOptions& options, const std::vector<MovementRow>& rows);

// Records the MTF moves whose quantity is above 0: rows marked "N" as kind "BN" against the
// source account, the others as kind "MT" into the target account; a detail row per move
// (TYPE `type`); then a summary row per client of this save's moves and of the day's unposted
// fund moves of the exchange (those of the reverse movement when `reverse`), with VOUCHER the
// sum of the fund moves. `released`: the fund releases of the "Show" whose rows are saved,
// summed into their clients' summaries. Writes nothing when there is nothing. One transaction.
SaveResult saveMtfMoves(Session& session, const SaveOptions& options, const QString& type, bool reverse,
                        const std::vector<MovementRow>& rows, const std::vector<ReleaseLine>& released = {});

// Stamps POAID of the holding date's moves of kinds "PO", "MT" and "PB" that have none, from
// the CDSL POA records (DP id and client id) and then the NSDL ones (client id), reached
// through the links OLDCDSL and OLDNSDL. A link that is not there stamps nothing and is
// named in `unreachable`. Returns the rows stamped.
qint64 UpdatePoaId(Session& session, const QDate& holdingDate, QStringList* unreachable = nullptr);

// The line a save's message ends with when links were `unreachable` (empty when none): the
// depositories whose POA records could not be read; the links go to the program log.
QString poaNotStampedNote(const QStringList& unreachable);

}  // namespace tamvex::movement
