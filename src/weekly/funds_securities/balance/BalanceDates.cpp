#include "weekly/funds_securities/balance/BalanceDates.h"

#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex::fundsec {

QDate rateDateFor(Session& session, const QDate& asOn)
{
    const auto row = session.db().first(QStringLiteral("SELECT MAX(WDATE) FROM %1 WHERE WDATE <= :D")
                                            .arg(session.table(QStringLiteral("FOMARGIN"))),
                                        {{QStringLiteral("D"), asOn}});
    const QDate found = row ? row->date(0) : QDate();
    return found.isValid() ? found : asOn;
}

QDate periodStartFor(const QDate& asOn) { return asOn.addMonths(-12); }

}  // namespace tamvex::fundsec
