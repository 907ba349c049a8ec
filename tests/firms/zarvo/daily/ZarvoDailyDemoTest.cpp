// The demo firm gives each Zarvo daily screen real output on its default date: statements of
// today's commodity trades, a NAV file with balances, and sample ad-hoc and deposit files that
// import and post.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/SessionFixture.h"
#include "demo/DemoFixture.h"
#include "demo/firms/DemoZarvoDaily.h"
#include "firms/zarvo/charges/AdhocCharges.h"
#include "firms/zarvo/charges/TmDeposit.h"
#include "firms/zarvo/daily/DailyActivity.h"
#include "firms/zarvo/daily/NavExport.h"

namespace tamvex::zarvo::daily::test_demo {

class ZarvoDailyDemo : public tamvex::test::SessionDbTest {};

TEST_P(ZarvoDailyDemo, DefaultDatesShowRealOutput)
{
    createDemoData(db(), tamvex::test::demoOptions(40, 500));
    const QDate today = tamvex::test::kDemoToday;
    const QString day = today.toString("dd-MM-yyyy");
    s().setToday(today);
    s().gCompanyName = "DEMO";

    EXPECT_GT(exportStatements(s(), {}, {today, today, "", "", "ALL"}), 0);
    EXPECT_FALSE(QDir(s().programFolder()).entryList({"Daily_Activity_*_" + today.toString("ddMMyyyy") + ".html"}).isEmpty());

    exportNav(s(), {day, day, "", false});
    QFile nav(QDir(s().programFolder()).filePath("NAV_" + today.toString("ddMMyyyy") + ".txt"));
    ASSERT_TRUE(nav.open(QIODevice::ReadOnly));
    EXPECT_TRUE(nav.readAll().contains("|CASH|"));

    const QString samples = QDir(s().programFolder()).filePath("samples");
    EXPECT_EQ(writeZarvoDailySamples(db(), "SYSADM", samples, today), 2);
    const QString stamp = today.toString("ddMMyyyy");
    const auto staged = charges::importAdhocCharges(s(), {day, "MCX", "EPC", QDir(samples).filePath("ADHOC_MCX_" + stamp + ".csv")});
    ASSERT_TRUE(staged);
    EXPECT_GT(*staged, 0);
    const auto posted = charges::postAdhocCharges(s(), {day, "MCX", false});
    ASSERT_TRUE(posted) << (ui().messages.empty() ? "" : ui().messages.back().text.toStdString());
    EXPECT_GT(*posted, 0);
    const auto counter = charges::importTmDeposit(s(), {day, QDir(samples).filePath("TMDEPOSIT_" + stamp + ".csv")});
    ASSERT_TRUE(counter);
    EXPECT_GT(db().scalar("SELECT COUNT(*) FROM SYSADM.EN_TMDEPOSIT").toLongLong(), 0);
}

TAMVEX_ON_ENGINES(ZarvoDailyDemo);

}  // namespace tamvex::zarvo::daily::test_demo
