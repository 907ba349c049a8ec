// Early pay-in vouchers: for one settlement and credit date, each client's early pay-in value
// credited on the client's early pay-in account ("E-" + code; the code itself for firm Vandu)
// against the control account, and reversed on the payout date, all rows of a client under one
// CONTROLNO. A run is posted once while any of its rows exists; Delete removes its rows.
#pragma once

#include <QString>
#include <optional>

namespace tamvex {
class Session;
}

namespace tamvex::early_payin {

struct PostingRun {
    QString creditDate;   // dd-mm-yyyy
    QString settNo;       // trimmed before use
    QString controlCode;
    QString payoutDate;   // dd-mm-yyyy
    QString nextDate;     // dd-mm-yyyy
    bool block = true;    // values from SHOW_BLOCK, else SHOW_PELKO
    bool edis = false;    // POST_NEW instead of POST
    bool scrollDate = false;
    bool fileImport = false;
};

// The first empty box of a run, as the screen reports it ("Validate"), or nullopt. A delete
// needs no Next Date.
std::optional<QString> postingRefusal(const PostingRun& run, bool deleting = false);

// NothingToPost: no client of the run has an amount; nothing written, no number drawn.
enum class PostOutcome { Posted, AlreadyPosted, NothingToPost };

struct PostResult {
    PostOutcome outcome = PostOutcome::Posted;
    int clients = 0;  // clients posted
    qint64 pairs = 0;
};

// Posts the run in one transaction under the run's lock: "Already Posted" when a row of the run
// exists, checked inside it. Refused input or a date that is not a date throws; so does any
// failing statement, leaving nothing of the run.
PostResult postEarlyPayin(Session& session, const PostingRun& run);
PostResult POST(Session& session, PostingRun run);      // the standard posting
PostResult POST_NEW(Session& session, PostingRun run);  // the EDIS variant

// Deletes the run's PARTYTRN rows (not its early pay-in accounts); returns the rows deleted.
qint64 deleteEarlyPayinRun(Session& session, const QString& settNo, const QString& creditDate);

}  // namespace tamvex::early_payin
