#include "daily_margin/DailyMarginDates.h"

#include "core/rules/DateRoutines.h"
#include "core/session/Session.h"
#include "core/valuation/RateDate.h"
#include "daily_margin/calc/DailyMarginOptions.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"

namespace tamvex::dmargin {

QStringList splitProClients(const QString& setting)
{
    return setting.isEmpty() ? QStringList() : setting.split(QLatin1Char(','));
}

DailyMarginDates lookUpDailyMarginDates(Session& session, const QDate& runDate)
{
    DailyMarginDates d;
    Db& db = session.db();
    const QString owner = session.gComDbUser.isEmpty() ? session.USER : session.gComDbUser;
    if (Catalog(db).tableExists(owner, QStringLiteral("COBILL"))) {
        const QString bills = session.table(QStringLiteral("COBILL"), QString(), owner);
        const auto rows = db.rows(QStringLiteral("SELECT DISTINCT BDATE FROM %1 WHERE BDATE < :D ORDER BY BDATE DESC LIMIT 2").arg(bills),
                                  {{QStringLiteral("D"), runDate}});
        if (!rows.empty()) d.t1 = rows[0].date(0);
        if (rows.size() > 1) d.t2 = rows[1].date(0);
    }
    d.settNo = settlementStartingOn(db, QStringLiteral("SYSADM.SETTFILE"), QStringLiteral("NG"), runDate);
    QDate day = runDate;
    for (int i = 0; i < 5; ++i) day = QDate::fromString(NextWorkingDay(session, day, 1), QStringLiteral("dd-MM-yyyy"));
    d.fifthWorkingDay = day;
    return d;
}

}  // namespace tamvex::dmargin
