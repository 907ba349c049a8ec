#include "supervision/report/DemoHistory.h"

#include <QTemporaryDir>

#include "core/Session.h"
#include "core/SessionLoaders.h"
#include "core/Settings.h"
#include "platform/db/Db.h"
#include "platform/ui/ScriptedUi.h"
#include "supervision/report/statement/Statement.h"
#include "supervision/report/statement/SupervisionSettings.h"
#include "supervision/report/statement/TrialLines.h"

namespace tamvex::supv {

DemoHistorySummary createDemoSupervisionHistory(const ConnectInfo& info, const QString& owner, int fridays)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("tamvex.ini")));
    ScriptedUi ui;
    Session session(ui, settings);
    session.con1 = Db::open(info);
    session.USER = owner;
    session.gDbMode = QStringLiteral("CAP");
    session.gUserId = QStringLiteral("ADMIN");
    prepareSupervisionTables(session);
    session.gCompanyName = session.db().scalar(QStringLiteral("SELECT COMPANY FROM %1").arg(session.table(QStringLiteral("PARA")))).toString();
    LoadFinancialYear(session);
    LoadSeparateDatabases(session);
    const SupervisionSettings options = loadSupervisionSettings(session);

    DemoHistorySummary summary;
    const auto lastRow = session.db().first(QStringLiteral("SELECT MAX(WDATE) FROM %1").arg(session.table(QStringLiteral("PARTYTRN"))));
    QDate day = lastRow ? lastRow->date(0) : QDate();
    if (!day.isValid()) return summary;
    while (day.dayOfWeek() != Qt::Friday) day = day.addDays(-1);
    summary.last = day;
    for (int i = 0; i < fridays; ++i, day = day.addDays(-7)) {
        CalcRequest r;
        r.asOnDate = day;
        const MarginDates dates = marginDatesFor(session, day);
        r.marginDate = dates.margin;
        r.currMarginDate = dates.curr;
        r.comMarginDate = dates.com;
        r.beforeJune2020 = dates.beforeJune2020;
        r.proClient = options.proClient;
        r.marginType = options.marginType;
        r.marginFileType = options.marginFileType;
        r.settings = options;
        saveTrialLines(session, day, calcData(session, r));
        buildStatement(session, day);
        ++summary.statements;
    }
    return summary;
}

}  // namespace tamvex::supv
