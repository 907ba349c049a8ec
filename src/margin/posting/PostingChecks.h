// What the margin postings check and ask before a run.
#pragma once

#include <QString>

#include "platform/db/Db.h"
#include "platform/db/KeyLock.h"

namespace tamvex {
class Session;
namespace postings {
struct RunIdentity;
}
namespace margin {

// Nothing: no row to post, said so, nothing changed.
enum class PostingOutcome { Posted, Deleted, Refused, Cancelled, Nothing };

// "Control A/c is Missing!" ("Message") or "Invalid Code!" ("Validate") when the account is
// empty or not in PARTYMST; true when it may be posted to.
bool controlAccountValid(Session& session, const QString& account);

// When the statement (SELECT 1 ... of the source rows without a client) finds a row, asks
// "Blank Codes Exist. Do You Want to Continue?"; true when there is none or the user says Yes.
bool blankCodesAccepted(Session& session, const QString& blankRowSql, const Binds& binds);

// A "Message" box with the information icon.
void infoMessage(Session& session, const QString& text);

// "Delete Only": deletes the run's PARTYTRN rows in one transaction, then says `done`; says
// that nothing was deleted when the run had no row.
void deletePostingRun(Session& session, const postings::RunIdentity& run, const LockWait& wait, const QString& done);

// After a run: "<what> posted: 14 vouchers (28 ledger rows)."; when every amount was zero,
// that no voucher was posted.
void tellPosted(Session& session, const QString& what, qint64 pairs);

// A run without a row to post: "No <what> to post: nothing was posted." ("Validate").
void tellNothingToPost(Session& session, const QString& what);

// The closing question "Margin Posting Completed Successfully"; true on Yes.
bool postingConfirmed(Session& session);

}  // namespace margin
}  // namespace tamvex
