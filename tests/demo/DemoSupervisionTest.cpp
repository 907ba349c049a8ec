// The demo firm's supervision runs: the statements of its last Fridays and of the day it is
// made, which the history shows, and the client balances of its last trading day, in both
// back offices.
#include <gtest/gtest.h>

#include "DemoFixture.h"
#include "demo/DemoCalendar.h"
#include "demo/DemoSupervision.h"
#include "support/Engines.h"

namespace tamvex::test {
namespace {

class DemoSupervision : public DbTest {};

TEST_P(DemoSupervision, StoresTheStatementsOfTheLastFridaysAndTheLastDaysBalances)
{
    createDemoData(db(), demoOptions(60, 3000));
    const DemoCalendar calendar(kDemoToday);
    for (const auto& [owner, commodity] : {std::pair{"SYSADM", false}, std::pair{"COMM", true}}) {
        SCOPED_TRACE(owner);
        const DemoSupervisionRuns runs = runDemoSupervision(source().info(), owner, commodity, calendar.days(), kDemoToday);
        EXPECT_EQ(runs.statements, 5);
        EXPECT_EQ(runs.lastFriday, QDate(2026, 12, 11));
        const auto rows = db().rows(QStringLiteral("SELECT WDATE FROM %1.ENH_SUPERVISION ORDER BY WDATE").arg(owner));
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[0].date(0), QDate(2026, 11, 20));
        EXPECT_EQ(rows[3].date(0), runs.lastFriday);
        EXPECT_EQ(rows[4].date(0), kDemoToday);
        // Calc Data of the last trading day and of the day the firm is made built their balances.
        for (const QDate& day : {kDemoLastDay, kDemoToday})
            for (const char* table : {"DRCRCODE", "DRCRCODE_REAL", "DRCRCODE_MARGIN"})
                EXPECT_GT(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1.%2 WHERE WDATE = :D").arg(owner, table), {{"D", day}})
                              .toLongLong(),
                          0)
                    << table << " " << day.toString().toStdString();
    }
}

TAMVEX_ON_ENGINES(DemoSupervision);

}  // namespace
}  // namespace tamvex::test
