// The Zarvo stock screens on the demo firm as a new user finds them: the listings, the day
// ranges, the allocation and the RMS files all find rows. On both engines.
#include <gtest/gtest.h>

#include <QFile>

#include "DemoFixture.h"
#include "demo/DemoData.h"
#include "demo/DemoSession.h"
#include "firms/zarvo/allocation/Allocation.h"
#include "firms/zarvo/rms/RmsExport.h"
#include "firms/zarvo/stock/RiskView.h"
#include "firms/zarvo/stock/StockList.h"
#include "firms/zarvo/stock/StockListings.h"
#include "platform/db/Db.h"
#include "support/Engines.h"

namespace tamvex::test::demo_zarvo_stock {
namespace {

class DemoZarvoStock : public DbTest {};

TEST_P(DemoZarvoStock, EachListingFindsRows)
{
    createDemoData(db(), demoOptions(20, 400));
    DemoSession s(source().info(), "SYSADM", false, kDemoToday);
    const QDate last = db().scalar("SELECT MAX(DDATE) FROM SYSADM.DEMATLGR_FO WHERE TRXTYPE = 'M'").toDate();
    const QDate rate = db().scalar("SELECT MAX(RDATE) FROM SYSADM.RATEFILE WHERE RDATE < :D", {{"D", last}}).toDate();
    ASSERT_TRUE(rate.isValid());
    zarvo::stock::StockOptions o;
    o.date = last;
    o.rateDate = rate;
    const auto count = [&](const zarvo::stock::Listing& l) { return s->db().rows(l.sql, l.binds).size(); };
    EXPECT_GE(count(zarvo::stock::stkSnapshot(*s, o)), 5u);
    EXPECT_GE(s->db().scalar("SELECT COUNT(*) FROM HOLDING_ZRV WHERE NCL_RPLG_QTY > 0").toInt(), 1);
    EXPECT_GE(s->db().scalar("SELECT COUNT(*) FROM HOLDING_ZRV WHERE TYPE = 'NSDL'").toInt(), 1);
    EXPECT_EQ(s->db().scalar("SELECT COUNT(*) FROM HOLDING_ZRV WHERE PLDG_QTY < 0").toInt(), 0);  // releases meet their pledges
    EXPECT_GE(count(zarvo::stock::approvedListing(*s, o)), 5u);
    EXPECT_GE(count(zarvo::stock::stockDetail(*s, o)), 5u);
    EXPECT_GE(count(zarvo::stock::cdslRepledgeMismatch(*s, o)), 1u);
    const QString to = last.toString("dd-MM-yyyy"), from = last.addDays(-2).toString("dd-MM-yyyy");
    EXPECT_GE(count(zarvo::stock::runRisk(*s, from, to).rows), 3u);
    zarvo::stock::StockListOptions so;
    so.from = from;
    so.to = to;
    EXPECT_GE(count(zarvo::stock::runStockList(*s, so).rows), 3u);

    const zarvo::allocation::AllocationDefaults d = zarvo::allocation::allocationDefaults(*s);
    double allocated = 0;
    size_t rows = 0;
    for (bool cp : {false, true}) {
        const zarvo::allocation::Report r = zarvo::allocation::allocationReport(*s, {d.date, d.rateDate, d.rplgDate, cp});
        for (const Row& row : s->db().rows(r.sql, r.binds)) {
            ++rows;
            allocated += row.num(cp ? "ALLO_TOTAL" : "ALLOCATION_TOTAL");
        }
    }
    EXPECT_GE(rows, 1u);
    EXPECT_GT(allocated, 0);

    for (zarvo::rms::RmsFile type : {zarvo::rms::RmsFile::Stock, zarvo::rms::RmsFile::Deposit})
        EXPECT_GE(zarvo::rms::exportRmsFile(*s, {type, false, kDemoToday, rate.toString("dd-MM-yyyy")}), 5);
}

TAMVEX_ON_ENGINES(DemoZarvoStock);

}  // namespace
}  // namespace tamvex::test::demo_zarvo_stock
