// The pay-in's securities-ledger postings: "Update Demat Ledger" turns each allocated, not yet
// posted BENPAYIN row into a pair of "PP" rows under one control number and marks the row
// posted (TRFFLAG "Y"); "&Delete" removes a posting run again.
//
// Posting checks first (every row needs its scroll number), asks its confirmation, and only
// then writes: the pairs, the marks, each client's average sale rate of the settlement
// (CUSA_RATE, the settlement's rows replaced) and the value of the postings to the client
// unpaid-securities account, all in one transaction. No transaction stays open while a
// question is on the screen.
#pragma once

#include <QDate>
#include <QString>

#include "payin/payin_post/PayinPostRules.h"

namespace tamvex {

class Session;

namespace payin_post {

struct PostOptions {
    QString settNo{};            // "Sett No"
    QDate execDate{};            // "Exec. Date" (invalid: missing)
    QString benCode{};           // "Ben Code": checked for the firms that need one, limits nothing
    bool earlyPayin = false;   // "Early Payin": EARLY_PAYIN "E"
    bool processAllBene = false;  // "Process All Bene": no confirmation
    bool cusaLedger = false;   // "Dematlgr_Cusa"
    bool dematNew = false;     // gDematNew: the newer row layout
};

struct PostResult {
    qint64 pairs = 0;                       // pairs written
    PayinField refused = PayinField::None;  // a refusal and the box to focus
    bool validateFailed = false;            // rows without a scroll number (listed)
    bool cancelled = false;                 // Cancel at the confirmation: no pair written
    bool failed = false;                    // a database error, shown; nothing written
};

// The confirmation asked before the pairs are written (title "Confirm").
inline constexpr const char* kPostConfirm = "Demat Ledger Successfully Updated!";

PostResult UpdateDematLedger(Session& session, const PostOptions& options);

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
};

// "&Delete". Older layout: the pairs with a "PP" row of the settlement among the control
// numbers of the rows dated the execution date with the reference as scroll number; newer
// layout: the settlement's "PP" rows with REMARK "CUS". Only the BENPAYIN rows of the deleted
// pairs (settlement, client, scrip, scroll number) become unposted. One transaction.
DeleteResult DeletePayinRun(Session& session, const DeleteOptions& options);

}  // namespace payin_post
}  // namespace tamvex
