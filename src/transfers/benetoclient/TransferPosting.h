// Booking transfers out of the firm's beneficiary accounts: a beneficiary leg ("B", CREDIT)
// and a client leg ("C", DEBIT) per line, one control number per pair, all in one
// transaction; revising the quantity and slip of a booked transfer; the error log of a
// failed save.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

#include "core/screen/Refusal.h"
#include "platform/db/KeyLock.h"
#include "transfers/benetoclient/TransferHoldings.h"

namespace tamvex {

class Db;
class Session;

namespace transfers {

// The reasons offered, in order; the number before the hyphen is the stored reason code.
const QStringList& transferReasons();
// The first two characters of the reason without any hyphen ("1-Gift." gives "1").
QString transferReasonCode(const QString& reason);

struct TransferLine {
    int row = 0;  // the grid row, for messages
    QString client, scrip, isin, slip, dpCode, acNo, beneficiary;
    double qty = 0;  // > 0
};

struct TransferPostOptions {
    QDate transferDate;
    QString beneDpId, beneClientId;  // written on every beneficiary leg
    QString reason;                  // as chosen from transferReasons() (or typed)
    QString purpose, consideration;
    LockWait wait;
};

// A save that failed between the start of its transaction and the commit; nothing of it
// stays. `step` is where it was: 3 locking and checking, 4 reading a line, 5 its beneficiary
// leg, 6 its client leg and on to the commit.
class TransferSaveError : public std::runtime_error {
public:
    TransferSaveError(int step, int row, const QString& text, const QString& statement);
    int step;
    int row;
    QString text;
    QString statement;  // the statement that failed, when one did
};

// A save refused because a line takes more than its account holds (another workstation may
// have transferred it meanwhile); nothing is written.
class TransferRefused : public kit::Refusal {
public:
    using kit::Refusal::Refusal;
};

// Takes the locks that serialise the saves moving stock out of these beneficiary accounts;
// inside the caller's transaction, until it ends.
void lockBeneficiaryAccounts(Session& session, const QStringList& accounts, const LockWait& wait = {});

// Posts the lines; returns the pairs written.
qint64 postTransfers(Session& session, const TransferPostOptions& o, const std::vector<TransferLine>& lines);

struct TransferEditLine {
    int row = 0;
    QString client, scrip, beneficiary, slip;
    double qty = 0;  // > 0
};

// Sets the quantity and slip of both legs of every line of the booked transfer; the client
// leg is found through its beneficiary leg's control number. Returns the beneficiary legs
// changed (0 when no row matched: nothing was changed).
qint64 saveTransferEdits(Session& session, const TransferKey& key, const std::vector<TransferEditLine>& lines,
                         const LockWait& wait = {});

// One ERROR_LOG row for a failed save of the screen `option`; a failure of the log itself goes
// to the program log.
void logSaveError(Session& session, const QString& option, const QString& statement);

}  // namespace transfers
}  // namespace tamvex
