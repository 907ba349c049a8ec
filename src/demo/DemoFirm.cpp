#include "demo/DemoFirm.h"

#include <QElapsedTimer>

#include "demo/DemoCalendar.h"
#include "demo/DemoCommodity.h"
#include "demo/DemoWeekly.h"
#include "platform/db/Db.h"

namespace tamvex {

void gatherDemoStatistics(Db& db)
{
    if (db.engine() == Engine::Sqlite) db.exec(QStringLiteral("PRAGMA analysis_limit = 1000"));
    db.exec(QStringLiteral("ANALYZE"));
}

DemoFirmSummary createDemoFirm(Db& db, const ConnectInfo& info, const DemoOptions& options, const QString& samplesFolder)
{
    const auto say = [&](const QString& line) {
        if (options.progress) options.progress(line);
    };
    DemoFirmSummary out;
    QElapsedTimer clock;
    clock.start();
    out.data = createDemoData(db, options);
    out.dataSeconds = clock.restart() / 1000.0;

    const DemoCalendar calendar(options.today);
    const std::vector<QDate>& days = calendar.days();
    out.fridays = buildWeekEndBalances(info, options.owner, days);
    say(QStringLiteral("client balances of %1 Fridays: %2 s").arg(out.fridays).arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    const QDate today = options.today.isValid() ? options.today : QDate::currentDate();
    if (!samplesFolder.isEmpty()) {
        out.samples = writeImportSamples(db, options.owner, samplesFolder, today);
        out.samplesImported = importDemoSamples(info, options.owner, samplesFolder, out.samples, today);
    }
    out.supervision = runDemoSupervision(info, options.owner, false, days, today);
    if (out.data.commodityBackOffice) out.commodity = runDemoSupervision(info, demoCommodityOwner(), true, days, today);
    out.fundsBalanceShown = showDemoFundsBalance(info, options.owner, today);
    out.runSeconds = clock.restart() / 1000.0;
    say(QStringLiteral("samples imported, supervision statements, the last day's balances and the day's weekly balance: %1 s")
            .arg(out.runSeconds, 0, 'f', 1));

    gatherDemoStatistics(db);
    out.statisticsSeconds = clock.elapsed() / 1000.0;
    say(QStringLiteral("statistics: %1 s").arg(out.statisticsSeconds, 0, 'f', 1));
    return out;
}

}  // namespace tamvex
