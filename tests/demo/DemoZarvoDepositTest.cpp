// The Zarvo pledge, deposit and percentage screens on the demo firm as a new user finds
// them: on the day the firm is made each shows rows. On both engines.
#include <gtest/gtest.h>

#include "DemoFixture.h"
#include "core/rules/DateRoutines.h"
#include "demo/DemoData.h"
#include "demo/DemoSession.h"
#include "firms/zarvo/collateral/PledgeFile.h"
#include "firms/zarvo/deposit/DepositFiles.h"
#include "firms/zarvo/deposit/DepositMail.h"
#include "firms/zarvo/masters/ZarvoMasters.h"
#include "platform/db/Db.h"
#include "support/Engines.h"

namespace tamvex::test {
namespace {

class DemoZarvoDeposit : public DbTest {};

TEST_P(DemoZarvoDeposit, TheScreensShowRowsOnTheDay)
{
    createDemoData(db(), demoOptions(40, 2000));
    DemoSession s(source().info(), "SYSADM", false, kDemoToday);
    Result detail = zarvo::collateral::pledgeDetail(*s, "FO", kDemoToday);
    int pledged = 0;
    while (detail.next()) ++pledged;
    EXPECT_GT(pledged, 0);

    const QDate next = ToServerDate(*s, NextWorkingDay(*s, kDemoToday, 1));
    const auto rows = zarvo::deposit::depositRows(*s, {kDemoToday, next, "ALL", false}, {});
    EXPECT_GT(rows.size(), 10u);
    int withStock = 0, withCash = 0;
    for (const auto& r : rows) {
        withStock += r.nonCashCollateral > 0 ? 1 : 0;
        withCash += r.cashCollateral > 0 ? 1 : 0;
    }
    EXPECT_GT(withStock, 0);
    EXPECT_GT(withCash, 0);
    EXPECT_GT(zarvo::deposit::positionRows(*s, {kDemoToday, next, "ALL", false}, {}).size(), 0u);
    EXPECT_GE(zarvo::deposit::mailRecipients(*s, {}).size(), 3u);
    EXPECT_GT(zarvo::masters::percentageRows(*s, {}, {}).size(), 0u);
}

}  // namespace

TAMVEX_ON_ENGINES(DemoZarvoDeposit);

}  // namespace tamvex::test
