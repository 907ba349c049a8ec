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
    {
        Transaction tx(session.db());
        postings::deleteMoneyRun(session.db(), session.USER, run, wait);
        tx.commit();
    }
    infoMessage(session, done);
}

bool postingConfirmed(Session& session)
{
    return session.ui().question(QStringLiteral("Margin Posting Completed Successfully"), QStringLiteral("Confirm")) == Answer::Yes;
}

}  // namespace tamvex::margin
