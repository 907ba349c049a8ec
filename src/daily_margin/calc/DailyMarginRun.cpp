#include "daily_margin/calc/DailyMarginRun.h"

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_margin/calc/DailyMarginOptions.h"
#include "daily_margin/DailyMarginTables.h"
#include "daily_margin/calc/EarlierRequirementRun.h"
#include "daily_margin/calc/EarlyPayin.h"
#include "daily_margin/calc/MarginBalances.h"
#include "daily_margin/calc/RequirementRun.h"
#include "platform/db/Db.h"

namespace tamvex::dmargin {

DailyMarginCounts runDailyMarginCalc(Session& session, const DailyMarginOptions& options)
{
    ensureDailyMarginTables(session);
    Db& db = session.db();
    DailyMarginCounts n;
    Transaction tx(db);
    RowReplace replace(session, {QStringLiteral("Calc"), runDateText(options.runDate)});
    n.epi = SHOW_BLOCK(session, options.runDate, options.settNo);
    replace.replaceDate(QStringLiteral("SYSADM.MARGIN_DEPOSIT"), QStringLiteral("WDATE"), options.runDate);
    replace.replaceDate(QStringLiteral("SYSADM.MARGIN_BAL"), QStringLiteral("WDATE"), options.runDate);
    n.balances = showdata_bal(session, options);
    n.deposits = options.earlierScreen ? earlierShowdata(session, options, replace) : SHOWDATA(session, options, replace);
    tx.commit();
    return n;
}

}  // namespace tamvex::dmargin
