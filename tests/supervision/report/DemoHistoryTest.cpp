// The demo firm's statements of its last Fridays.
#include <gtest/gtest.h>

#include "core/DemoData.h"
#include "supervision/report/DemoHistory.h"
#include "support/Engines.h"

namespace tamvex::test::supvtest {
namespace {

class DemoHistory : public DbTest {};

TEST_P(DemoHistory, StoresTheStatementsOfTheLastFridays)
{
    DemoOptions o;
    o.clients = 20;
    o.ledgerRows = 600;
    createDemoData(db(), o);
    const supv::DemoHistorySummary s = supv::createDemoSupervisionHistory(source().info());
    EXPECT_EQ(s.statements, 4);
    ASSERT_TRUE(s.last.isValid());
    EXPECT_EQ(s.last.dayOfWeek(), int(Qt::Friday));
    const auto rows = db().rows("SELECT WDATE FROM SYSADM.ENH_SUPERVISION ORDER BY WDATE");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].date(0), s.last.addDays(-21));
    EXPECT_EQ(rows[3].date(0), s.last);
}

TAMVEX_ON_ENGINES(DemoHistory);

}  // namespace
}  // namespace tamvex::test::supvtest
