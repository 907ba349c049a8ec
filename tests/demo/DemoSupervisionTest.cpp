// The demo firm's supervision runs: the statements of its last Fridays and of every day of
// its last two weeks up to the day it is made, which the history shows, with the
// saved trial lines and client balances that the weekly and daily files of those days read,
// in both back offices.
#include <gtest/gtest.h>

#include "DemoFixture.h"
#include "core/rules/DayCoverage.h"
#include "demo/DemoCalendar.h"
#include "demo/DemoSession.h"
#include "demo/supervision/DemoSupervision.h"
#include "support/Engines.h"

namespace tamvex::test {
namespace {

class DemoSupervision : public DbTest {};

TEST_P(DemoSupervision, SavesEveryDayOfTheLastTwoWeeksUpToTheDayAndTheLastFridays)
{
    createDemoData(db(), demoOptions(60, 3000));
    const DemoCalendar calendar(kDemoToday);
    // Wednesday 16-12-2026 is the last trading day: the two weeks start on Monday 07-12.
    const QDate firstDay(2026, 12, 7);
    for (const auto& [owner, commodity] : {std::pair{"SYSADM", false}, std::pair{"COMM", true}}) {
        SCOPED_TRACE(owner);
        const DemoSupervisionRuns runs = runDemoSupervision(source().info(), owner, commodity, calendar.days(), kDemoToday);
        EXPECT_EQ(runs.lastFriday, QDate(2026, 12, 11));
        EXPECT_EQ(runs.firstDay, firstDay);
        // The Fridays 20-11, 27-11 and 04-12, every day from 07-12 to today 17-12 (the
        // week-end between included).
        EXPECT_EQ(runs.statements, 14);
        const auto rows = db().rows(QStringLiteral("SELECT WDATE FROM %1.ENH_SUPERVISION ORDER BY WDATE").arg(owner));
        ASSERT_EQ(rows.size(), 14u);
        EXPECT_EQ(rows[0].date(0), QDate(2026, 11, 20));
        EXPECT_EQ(rows[3].date(0), firstDay);
        EXPECT_EQ(rows[8].date(0), QDate(2026, 12, 12));
        EXPECT_EQ(rows[13].date(0), kDemoToday);

        // Every day of the two weeks has its balances and trial lines, and so has the day.
        DemoSession s(source().info(), owner, commodity, kDemoToday);
        EXPECT_EQ(layoutDays(*s, DayFile::WeeklyLedger, firstDay, kDemoToday).size(), 11u);
        EXPECT_EQ(missingDays(*s, DayFile::WeeklyLedger, firstDay, kDemoToday), std::vector<QDate>{});
        EXPECT_EQ(missingDays(*s, DayFile::WeeklyBank, firstDay, kDemoToday), std::vector<QDate>{});
        for (const QDate& day : {kDemoLastDay, kDemoToday}) EXPECT_TRUE(missingDays(*s, DayFile::FundsSecurities, day, day).empty());
        // A weekday of the week before them was not saved.
        EXPECT_EQ(missingDays(*s, DayFile::WeeklyLedger, QDate(2026, 12, 3), QDate(2026, 12, 4)), std::vector<QDate>{QDate(2026, 12, 3)});
    }
}

TAMVEX_ON_ENGINES(DemoSupervision);

}  // namespace
}  // namespace tamvex::test
