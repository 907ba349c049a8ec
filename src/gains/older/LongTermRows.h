// The rows of the long-term trade table LONGTERM as the pairings read them into memory and
// write them back, and what the older operations share: the client box, the connection
// check and the lock of a run.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
class RowReplace;
}

namespace tamvex::gains {

// One row of LONGTERM; empty columns stay empty when the row is written back.
struct LongTermRow {
    QString scrip;                     // TRN_SCRIP
    QString symbol;                    // TRN_SYMBOL
    QDate date;                        // TRN_DATE
    QString client;                    // TRN_CLIENTCD
    qint64 qty = 0;                    // TRN_QTY: above 0 a purchase, below 0 a sale
    std::optional<double> rate;        // TRN_MKTRATE
    std::optional<qint64> balQty;      // TRN_BALQTY
    std::optional<double> badlaRate;   // BADLA_RATE
    QString transFlag;                 // TRANS_FLAG
    QDate sdate;                       // TRN_SDATE
    QString brokType;                  // BROKTYPE
    std::optional<qint64> days;        // DAYS
};

// SYSADM.LONGTERM and SYSADM.LONGTERM_OP.
QString longTermTable();
QString longTermOpTable();

// The client box as these operations read it: upper case; empty means all clients.
QString longTermClient(const QString& box);

// A code as a purchase names its sales: blanks trimmed, upper case.
QString pairingCode(const QString& code);

// False, after the message "connection error" (title "error", critical icon), when the
// session's connection is closed.
bool longTermConnected(Session& session);

// The rows `where` selects (empty: every row), in the order client, scrip, trade date and
// then every other column, so that rows alike in those three come in the same order on
// both engines.
std::vector<LongTermRow> loadLongTerm(Db& db, const QString& where = {}, const Binds& binds = {});
// The rows written in one bulk insert; the rows written.
qint64 writeLongTerm(Db& db, const std::vector<LongTermRow>& rows);

// Locks the client's rows of LONGTERM (an empty client: the whole table) for the open
// transaction, then deletes the rows that `where` selects among them.
qint64 replaceLongTerm(RowReplace& replace, const QString& client, const QString& where, const Binds& binds);

// The condition and bind of the client box ("" and none for all clients), for a table
// aliased or not (`prefix` "T." or empty).
QString clientCondition(const QString& client, const QString& prefix = {});
Binds clientBinds(const QString& client);

}  // namespace tamvex::gains
