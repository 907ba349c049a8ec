#include "unpaid/posting/PostingChecks.h"

#include "core/schema/BackOfficeSchema.h"
#include "core/schema/OwnTable.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/Ui.h"

namespace tamvex::unpaid {

BenPostingOptions checkedBenPosting(Session& session, const QString& slipNo, const QString& execution, const QString& benCode)
{
    BenPostingOptions o{slipNo, kit::boxDate(execution), benCode};
    if (!o.execution.isValid()) throw kit::Refusal(QStringLiteral("Execution Date is not a date (dd-mm-yyyy)"));
    const OwnTable ledger{"DEMATLGR", kDematLgrLayout};
    if (overWide(ledger, {{QStringLiteral("SCROLLNO"), slipNo}}))
        throw kit::Refusal(QStringLiteral("Slip No is longer than %1 characters").arg(textWidth(ledger, QStringLiteral("SCROLLNO"))));
    if (!partyDpAccount(session, benCode))
        throw kit::Refusal(QStringLiteral("Ben Code %1 is not in the client master").arg(benCode));
    return o;
}

bool mayReplacePosting(Session& session, const BenPostingOptions& o)
{
    if (!benPostingExists(session, o)) return true;
    return session.ui().question(QStringLiteral("Slip No %1 of %2 is already posted to %3. Replace the earlier posting?")
                                     .arg(o.slipNo, kit::dateText(o.execution), o.benCode),
                                 QStringLiteral("Message")) == Answer::Yes;
}

}  // namespace tamvex::unpaid
