#include "peak_margin/short_penalty/PenaltyLoginStep.h"

#include "core/session/Session.h"
#include "core/shell/login/LoginSteps.h"
#include "peak_margin/short_penalty/PeakShortCalc.h"
#include "peak_margin/short_penalty/PeakShortScreen.h"
#include "peak_margin/short_penalty/PenaltyTables.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"

namespace tamvex::peak {

bool runDailyPenalty(Session& session)
{
    if (!session.companyLike(QStringLiteral("KAVRO"))) return false;
    ensurePenaltyTables(session);
    const QDate today = session.today();
    if (session.db().first(QStringLiteral("SELECT 1 FROM %1 WHERE TDATE = :D LIMIT 1")
                               .arg(session.table(QString::fromLatin1(kPeakPenShortCal.name))),
                           {{QStringLiteral("D"), today}}))
        return false;
    BusyCursor busy(session.ui());
    loadPenaltySettings(session);
    PenaltyOptions o;
    o.dateText = today.toString(QStringLiteral("dd-MM-yyyy"));
    o.rateDateText = penaltyDates(session, today).rateDate;
    calculatePeakShort(session, o);
    return true;
}

void addPenaltyLoginStep()
{
    addLoginStep(QStringLiteral("peak short penalty"), [](Session& session) { runDailyPenalty(session); });
}

}  // namespace tamvex::peak
