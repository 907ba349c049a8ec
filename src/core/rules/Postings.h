// Ledger postings as the back office expects them.
//
// Money: a pair of PARTYTRN rows, one on the client and one on a contra account that carries
// the client's code in ETAX_CLIENT, the amount as DEBIT on one and CREDIT on the other, both
// with one CONTROLNO drawn from the owner's SYSDBSEQUENCE.
// Securities: a pair of DEMATLGR legs, the quantity DEBIT on one and CREDIT on the other,
// CLIENTCD and CLIENTTO swapped, both with one CONTROLNO.
// The same writers fill the ledgers' twins (PARTYTRNTEMP; DEMATLGRTEMP, DEMATLGR_FO,
// DEMATLGR_CUSA). A run's control numbers are drawn in one statement.
// Every call writes in one transaction: all of it or nothing.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

#include "platform/db/Db.h"
#include "platform/db/KeyLock.h"
#include "platform/db/numbers/Rounding.h"

namespace tamvex::postings {

// Who posts, written into USERID, CHNGDATE, CHNGTIME ("HH:mm:ss") and MACHINEIP.
struct Stamp {
    QString userId;
    QDate today;
    QTime now;
    QString machine;
};

enum class Side { Debit, Credit };

// The money ledger a posting goes into, and the securities ledger a movement goes into.
enum class MoneyTable { PartyTrn, PartyTrnTemp };
enum class MovementTable { DematLgr, DematLgrTemp, DematLgrFo, DematLgrCusa, DematLgrTmoffPledgeClient };
QString tableName(MoneyTable table);     // "PARTYTRN", "PARTYTRNTEMP"
QString tableName(MovementTable table);  // "DEMATLGR", "DEMATLGRTEMP", "DEMATLGR_FO", "DEMATLGR_CUSA",
                                         // "DEMATLGR_TMOFF_PLEDGE_CLIENT"

// Which row of a pair names the other in ETAX_CLIENT.
enum class EtaxClient {
    OnContra,  // the contra row carries the client's code (the usual pair)
    OnClient,  // the client row carries the contra's code
    OnBoth,    // each row carries the other's code
    OnNeither,
};

struct MoneyPosting {
    MoneyTable table = MoneyTable::PartyTrn;
    QString client;            // PARTY_CD of the client row
    QString contra;            // PARTY_CD of the contra row
    EtaxClient etaxClient = EtaxClient::OnContra;
    double amount = 0;         // rounded to the paisa; a negative amount posts the other way
    bool keepZero = false;     // post a pair of 0.00 (otherwise a pair that rounds to nothing is left out)
    // Pairs of one call with the same non-empty group share one CONTROLNO (one per client of a
    // run, one per save); an empty group draws a number of its own.
    QString controlGroup;
    Side clientSide = Side::Debit;  // the client row's side; the contra row takes the other
    QDate wdate;
    QDate valueDate;           // WDATE when invalid
    QDate trDate;              // left empty when invalid
    QString narr;
    QString billNo;
    // When not empty, BILLNO is this text followed by the pair's CONTROLNO ("MTF-" 1234).
    QString billNoControlPrefix;
    QString settNo;
    QString segment;
    QString exchange;
    QString trnType;
    Binds both;                // further PARTYTRN columns written on both rows
    Binds clientOnly;          // ... on the client row only
    Binds contraOnly;          // ... on the contra row only
};

// What one leg of a movement names besides its account. CLIENTTO is the other leg's account
// unless given; the others are written when not empty.
struct LegDetails {
    std::optional<QString> clientTo;  // an empty text leaves CLIENTTO empty
    QString clientDp;                 // CLIENTDP
    QString acNo;                     // ACNO
    QString dpCode;                   // DPCODE
};

struct Movement {
    MovementTable table = MovementTable::DematLgr;
    // The debit leg's ledger when it is not `table` (a transfer into the F&O ledger); both legs
    // still share one CONTROLNO.
    std::optional<MovementTable> debitTable = std::nullopt;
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
    LegDetails debitLeg;
    LegDetails creditLeg;
    Binds both;                // further DEMATLGR columns written on both legs
    Binds debitOnly;
    Binds creditOnly;
};

// A posting run as its rows are found again: each column equals its value (an empty value
// means the column is empty) and, when prefixColumn is set, that column begins with prefix.
// With party set, only that party's part of the run: money rows whose PARTY_CD or
// ETAX_CLIENT is the party, securities rows whose CLIENTCD or CLIENTTO is.
struct RunIdentity {
    Binds equal;
    QString prefixColumn;
    QString prefix;
    QString party = {};
};

// Posts one pair; returns its CONTROLNO, or 0 when the amount rounds to nothing (and keepZero
// is not set).
qint64 postMoney(Db& db, const QString& owner, const MoneyPosting& posting, const Stamp& stamp);
// Posts many pairs in one transaction, one CONTROLNO per pair or control group, all drawn in
// one statement; returns the pairs written.
qint64 postMoney(Db& db, const QString& owner, const std::vector<MoneyPosting>& postings, const Stamp& stamp);

// Deletes the run's rows of the table and posts the pairs, in one transaction; returns the pairs
// written. Every posting must go into that table. The run's rows are locked first (KeyLock.h):
// a repost of the same run on another workstation waits for this one as `wait` says, then
// replaces its rows; a run of one party meets a run of the whole.
qint64 repostMoney(Db& db, const QString& owner, const RunIdentity& run,
                   const std::vector<MoneyPosting>& postings, const Stamp& stamp, const LockWait& wait = {});
qint64 repostMoney(Db& db, const QString& owner, MoneyTable table, const RunIdentity& run,
                   const std::vector<MoneyPosting>& postings, const Stamp& stamp, const LockWait& wait = {});

// Posts one movement (both legs); returns its CONTROLNO.
qint64 postMovement(Db& db, const QString& owner, const Movement& movement);
// Posts many movements in one transaction, their CONTROLNOs drawn in one statement; each
// movement's CONTROLNO, in order, into `controlNos` when given.
qint64 postMovements(Db& db, const QString& owner, const std::vector<Movement>& movements,
                     std::vector<qint64>* controlNos = nullptr);
// Deletes the run's rows and posts the movements, in one transaction, the run locked as above.
qint64 repostMovements(Db& db, const QString& owner, const RunIdentity& run, const std::vector<Movement>& movements,
                       const LockWait& wait = {});
qint64 repostMovements(Db& db, const QString& owner, MovementTable table, const RunIdentity& run,
                       const std::vector<Movement>& movements, const LockWait& wait = {});

// Writes only one leg of each movement (`leg`: the credit legs of a pool credit), each row
// with a CONTROLNO of its own; otherwise as postMovements / repostMovements.
qint64 postSingleLegs(Db& db, const QString& owner, const std::vector<Movement>& movements, Side leg = Side::Credit);
qint64 repostSingleLegs(Db& db, const QString& owner, MovementTable table, const RunIdentity& run,
                        const std::vector<Movement>& movements, Side leg = Side::Credit, const LockWait& wait = {});

// Deletes both legs of a movement; returns the rows deleted.
qint64 deleteMovement(Db& db, const QString& owner, qint64 controlNo, MovementTable table = MovementTable::DematLgr);

// Deletes the rows of the run that a repost would delete; returns them.
qint64 deleteMoneyRun(Db& db, const QString& owner, const RunIdentity& run, const LockWait& wait = {});
qint64 deleteMoneyRun(Db& db, const QString& owner, MoneyTable table, const RunIdentity& run, const LockWait& wait = {});
qint64 deleteMovementRun(Db& db, const QString& owner, const RunIdentity& run, const LockWait& wait = {});
qint64 deleteMovementRun(Db& db, const QString& owner, MovementTable table, const RunIdentity& run,
                         const LockWait& wait = {});


}  // namespace tamvex::postings
