// The stock report on the demo firm as a new user finds it: on the day the firm is made the
// boxes fill from the settlements and lists, the TM view lists the trading-member clients with
// a member cap exceeded, and the CLIENT view lists ordinary clients. On both engines.
#include <gtest/gtest.h>

#include "DemoFixture.h"
#include "demo/DemoData.h"
#include "demo/DemoSession.h"
#include "platform/db/Db.h"
#include "stock/tm_stock/TmStockReport.h"
#include "support/Engines.h"

using namespace tamvex;
using tamvex::test::DbTest;

namespace {

class DemoTmStock : public DbTest {};

TEST_P(DemoTmStock, TheViewsShowRowsOnTheDefaultDates)
{
    createDemoData(db(), test::demoOptions(40, 2000));
    DemoSession s(source().info(), "SYSADM", false, test::kDemoToday);
    stock::TmStockView view;
    view.inputs = stock::tmStockDates(*s, test::kDemoToday.toString("dd-MM-yyyy"));
    EXPECT_EQ(view.inputs.rateDate, test::kDemoLastDay.toString("dd-MM-yyyy"));
    EXPECT_FALSE(view.inputs.nseSettNo.isEmpty());
    EXPECT_FALSE(view.inputs.bseSettNo.isEmpty());
    EXPECT_EQ(view.inputs.annexureDate, view.inputs.rateDate);
    EXPECT_FALSE(view.inputs.clearingDate.isEmpty());

    stock::TmStockQuery q = stock::tmStockViewQuery(view);
    const std::vector<Row> tm = db().rows(q.sql, q.binds);
    EXPECT_GE(tm.size(), 8u);
    int capped = 0;
    for (const Row& r : tm) {
        EXPECT_TRUE(r.text("BRANCHIND").startsWith("TM"));
        EXPECT_FALSE(r.isNull("RATE")) << r.text("CLIENTCD").toStdString();
        if (r.value("UNUSED_QTY").toDouble() > 0) ++capped;
    }
    EXPECT_GE(capped, 2);

    view.tmClient = "CLIENT";
    q = stock::tmStockViewQuery(view);
    EXPECT_GT(db().rows(q.sql, q.binds).size(), 0u);
}

TAMVEX_ON_ENGINES(DemoTmStock);

}  // namespace
