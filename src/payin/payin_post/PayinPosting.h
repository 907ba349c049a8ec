// The pay-in's securities-ledger postings: "Update Demat Ledger" turns each allocated, not yet
// posted BENPAYIN row into a pair of "PP" rows under one control number and marks the row
// posted (TRFFLAG "Y"); "&Delete" removes a posting run again.
//
// Posting checks first (every row needs its scroll number), asks its confirmation, and only
// then writes, under the settlement's lock: each client's quantities of a scrip cut to what he
// still owes in the settlement (its obligation less the pairs posted so far), the pairs, the
// marks, each client's average sale rate of the settlement
// (CUSA_RATE, the settlement's rows replaced) and the value of the postings to the client
// unpaid-securities account, all in one transaction. No transaction stays open while a
// question is on the screen.
#pragma once

#include <QDate>
#include <QString>
#include <map>

#include "payin/payin_post/PayinPostRules.h"

namespace tamvex {

class Session;

namespace payin_post {

struct PostOptions {
    QString settNo{};            // "Sett No"
    QDate execDate{};            // "Exec. Date" (invalid: missing)
    QString benCode{};           // "Ben Code": checked for the firms that need one, limits nothing
    bool earlyPayin = false;   // "Early Payin": EARLY_PAYIN "E"
    bool processAllBene = false;  // "Process All Bene": no confirmation, no message
    bool confirmed = false;    // asked already (Show's per-date pass): no question, no message
    bool cusaLedger = false;   // "Dematlgr_Cusa"
    bool dematNew = false;     // gDematNew: the newer row layout
};

struct PostResult {
    qint64 pairs = 0;                       // pairs written
    qint64 cut = 0;                         // rows whose quantity was cut to what is still owed
    PayinField refused = PayinField::None;  // a refusal and the box to focus
    bool validateFailed = false;            // rows without a scroll number (listed)
    bool cancelled = false;                 // Cancel at the confirmation: no pair written
    bool failed = false;                    // a database error, shown; nothing written
};

// The confirmation asked before the pairs are written (title "Confirm"), and what a run
// that wrote pairs says.
inline constexpr const char* kPostConfirm = "Update the demat ledger?";
inline constexpr const char* kPostDone = "Demat Ledger Successfully Updated!";
// What a run with nothing left to post says.
inline constexpr const char* kNothingToPost =
    "Nothing to post: the allocated rows are posted already or the clients owe nothing more.";

PostResult UpdateDematLedger(Session& session, const PostOptions& options);

// What each client still owes of each scrip in the settlement: its obligation less the pairs
// posted so far, read from the settlement's ledger rows as the posting reads them; keyed
// "client\x1fscrip". A client and scrip without ledger rows of the settlement is absent.
std::map<QString, double> openObligations(Session& session, const QString& settNo, bool cusaLedger);

struct DeleteOptions {
    QString settNo{};        // "Sett No"
    QDate execDate{};        // "Exec. Date" (invalid: missing)
    QString refNo{};         // "Ref No."
    bool cusaLedger = false;
    bool dematNew = false;
};

struct DeleteResult {
    bool asked = false;       // the question was answered Yes and the checks passed
    PayinField refused = PayinField::None;
    bool failed = false;
    qint64 unflagged = 0;     // BENPAYIN rows made unposted
    qint64 pairs = 0;         // control numbers deleted
    qint64 deleted = 0;       // ledger rows deleted
};

// "&Delete". Older layout: the pairs whose settlement row ("PP", the settlement) is dated the
// execution date and carries the reference as scroll number; when none does, the date's pairs
// are named by scroll number and, on a second Yes, all of them go. Newer layout: the
// settlement's "PP" rows with REMARK "CUS". Only the BENPAYIN rows of the deleted pairs
// (settlement, client, scrip, scroll number) become unposted. One transaction; the message
// counts what went, or says there was nothing to delete.
DeleteResult DeletePayinRun(Session& session, const DeleteOptions& options);

}  // namespace payin_post
}  // namespace tamvex
