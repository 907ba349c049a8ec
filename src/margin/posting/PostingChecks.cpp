#include "margin/posting/PostingChecks.h"

#include "core/lookups/MasterLookups.h"
#include "core/rules/Postings.h"
#include "core/session/Session.h"
#include "margin/MarginMessages.h"
#include "platform/ui/Ui.h"

namespace tamvex::margin {

void infoMessage(Session& session, const QString& text)
{
    session.ui().message(text, QStringLiteral("Message"), Icon::Information);
}

bool controlAccountValid(Session& session, const QString& account)
{
    if (account.trimmed().isEmpty()) {
        infoMessage(session, QStringLiteral("Control A/c is Missing!"));
        return false;
    }
    if (!PartyExists(session, account)) {
        validateMessage(session, QStringLiteral("Invalid Code!"));
        return false;
    }
    return true;
}

bool blankCodesAccepted(Session& session, const QString& blankRowSql, const Binds& binds)
{
    if (!session.db().first(blankRowSql, binds)) return true;
    return session.ui().question(QStringLiteral("Blank Codes Exist. Do You Want to Continue?"), QStringLiteral("Confirm")) ==
           Answer::Yes;
}

void deletePostingRun(Session& session, const postings::RunIdentity& run, const LockWait& wait, const QString& done)
{
    qint64 deleted = 0;
    {
        Transaction tx(session.db());
        deleted = postings::deleteMoneyRun(session.db(), session.USER, run, wait);
        tx.commit();
    }
    if (deleted == 0) validateMessage(session, QStringLiteral("No ledger row of this posting was found: nothing was deleted."));
    else infoMessage(session, done);
}

void tellPosted(Session& session, const QString& what, qint64 pairs)
{
    if (pairs == 0)
        validateMessage(session, QStringLiteral("%1: every amount was zero, no voucher was posted.").arg(what));
    else
        infoMessage(session, QStringLiteral("%1 posted: %2 voucher%3 (%4 ledger rows).")
                                 .arg(what)
                                 .arg(pairs)
                                 .arg(pairs == 1 ? QString() : QStringLiteral("s"))
                                 .arg(pairs * 2));
}

void tellNothingToPost(Session& session, const QString& what)
{
    validateMessage(session, QStringLiteral("No %1 to post: nothing was posted.").arg(what));
}

bool postingConfirmed(Session& session)
{
    return session.ui().question(QStringLiteral("Margin Posting Completed Successfully"), QStringLiteral("Confirm")) == Answer::Yes;
}

}  // namespace tamvex::margin
