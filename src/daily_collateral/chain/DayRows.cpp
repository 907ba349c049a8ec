#include "daily_collateral/chain/DayRows.h"

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/chain/CalcRun.h"
#include "platform/db/PlannerSettings.h"

namespace tamvex::daily {

qint64 replaceDayRows(CalcRun& run, const char* table, const QDate& from, const QDate& to)
{
    Session& session = run.session;
    const QDate last = to.isValid() ? to : from;
    const QString qualified = session.table(QString::fromLatin1(table));
    RowReplace(session, calcRunName(run)).lockPeriod(qualified, from, last);
    if (from == last)
        return execThroughIndex(session.db(), QStringLiteral("DELETE FROM %1 WHERE WDATE = :D").arg(qualified), {{QStringLiteral("D"), from}});
    return execThroughIndex(session.db(), QStringLiteral("DELETE FROM %1 WHERE WDATE >= :D AND WDATE <= :E").arg(qualified),
                            {{QStringLiteral("D"), from}, {QStringLiteral("E"), last}});
}

void describeDayRows(Session& session, const char* table, const QStringList& keys)
{
    refreshStatistics(session.db(), session.table(QString::fromLatin1(table)), QStringList{QStringLiteral("WDATE")} + keys);
}

}  // namespace tamvex::daily
