// Ledger postings as the back office expects them.
//
// Money: a pair of PARTYTRN rows, one on the client and one on a contra account that carries
// the client's code in ETAX_CLIENT, the amount as DEBIT on one and CREDIT on the other, both
// with one CONTROLNO drawn from the owner's SYSDBSEQUENCE.
// Securities: a pair of DEMATLGR legs, the quantity DEBIT on one and CREDIT on the other,
// CLIENTCD and CLIENTTO swapped, both with one CONTROLNO.
// Every call writes in one transaction: all of it or nothing.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

#include "platform/db/Db.h"
#include "platform/db/KeyLock.h"

namespace tamvex::postings {

// Who posts, written into USERID, CHNGDATE, CHNGTIME ("HH:mm:ss") and MACHINEIP.
struct Stamp {
    QString userId;
    QDate today;
    QTime now;
    QString machine;
};

enum class Side { Debit, Credit };

struct MoneyPosting {
    QString client;            // PARTY_CD of the client row
    QString contra;            // PARTY_CD of the contra row (ETAX_CLIENT = client there)
    double amount = 0;         // rounded to the paisa; a negative amount posts the other way
    Side clientSide = Side::Debit;  // the client row's side; the contra row takes the other
    QDate wdate;
    QDate valueDate;           // WDATE when invalid
    QDate trDate;              // left empty when invalid
    QString narr;
    QString billNo;
    QString settNo;
    QString segment;
    QString exchange;
    QString trnType;
    Binds both;                // further PARTYTRN columns written on both rows
    Binds clientOnly;          // ... on the client row only
    Binds contraOnly;          // ... on the contra row only
};

struct Movement {
    QString debitAccount;      // CLIENTCD of the leg with the quantity as DEBIT
    QString creditAccount;     // CLIENTCD of the leg with the quantity as CREDIT
    double qty = 0;            // > 0
    QString scrollNo;
    QDate ddate;
    QDate scrollDate;          // DDATE when invalid
    QString scripCd;
    QString isinCode;
    QString settNo;
    QString debitTrxType;      // TRXTYPE of each leg
    QString creditTrxType;
    Binds both;                // further DEMATLGR columns written on both legs
    Binds debitOnly;
    Binds creditOnly;
};

// A posting run as its rows are found again: each column equals its value (an empty value
// means the column is empty) and, when prefixColumn is set, that column begins with prefix.
struct RunIdentity {
    Binds equal;
    QString prefixColumn;
    QString prefix;
};

// Posts one pair; returns its CONTROLNO, or 0 when the amount rounds to nothing.
qint64 postMoney(Db& db, const QString& owner, const MoneyPosting& posting, const Stamp& stamp);
// Posts many pairs in one transaction, each with its own CONTROLNO; returns the pairs written.
qint64 postMoney(Db& db, const QString& owner, const std::vector<MoneyPosting>& postings, const Stamp& stamp);

// Deletes the run's PARTYTRN rows and posts the pairs, in one transaction; returns the pairs written.
// The run's rows are locked first (KeyLock.h): a repost of the same run on another workstation
// waits for this one as `wait` says, then replaces its rows.
qint64 repostMoney(Db& db, const QString& owner, const RunIdentity& run,
                   const std::vector<MoneyPosting>& postings, const Stamp& stamp, const LockWait& wait = {});

// Posts one movement (both legs); returns its CONTROLNO.
qint64 postMovement(Db& db, const QString& owner, const Movement& movement);
qint64 postMovements(Db& db, const QString& owner, const std::vector<Movement>& movements);
// Deletes the run's DEMATLGR rows and posts the movements, in one transaction, the run locked as above.
qint64 repostMovements(Db& db, const QString& owner, const RunIdentity& run, const std::vector<Movement>& movements,
                       const LockWait& wait = {});
// Deletes both legs of a movement; returns the rows deleted.
qint64 deleteMovement(Db& db, const QString& owner, qint64 controlNo);

// Rows of the run in PARTYTRN / DEMATLGR that a repost would delete.
qint64 deleteMoneyRun(Db& db, const QString& owner, const RunIdentity& run, const LockWait& wait = {});
qint64 deleteMovementRun(Db& db, const QString& owner, const RunIdentity& run, const LockWait& wait = {});

// Rounds half away from zero to the paisa, as ROUND(amount, 2) does on both engines: the
// double read as its 15-digit decimal (1.005 -> 1.01, 0.004999999 -> 0.00).
double toPaisa(double amount);

}  // namespace tamvex::postings
