// The demo firm's branch accounts show collateral on its last trading day, and the VALLAN and
// financial ledger views of that day have rows.
#include <gtest/gtest.h>

#include "core/SessionFixture.h"
#include "demo/DemoFixture.h"
#include "firms/qze/collateral/CollateralReport.h"
#include "firms/qze/ledger/FinLedger.h"
#include "firms/qze/vallan/VallanViews.h"

namespace tamvex::qze::collateral::test_demo {
namespace {

class QzeCollateralDemo : public tamvex::test::SessionDbTest {};

int count(Db& db, const QString& sql, const Binds& binds)
{
    Result rs = db.query(sql, binds);
    int n = 0;
    while (rs.next()) ++n;
    return n;
}

TEST_P(QzeCollateralDemo, TheDemoFirmHasRowsForEachView)
{
    createDemoData(db(), tamvex::test::demoOptions(60, 4000));
    const QDate day = tamvex::test::kDemoLastDay;
    const RateSettlements rates = rateSettlements(s(), day);
    EXPECT_FALSE(rates.closing.isEmpty());
    const RebuildCounts n = rebuildCollateral(s(), {day, QStringLiteral("Capital"), rates.closing, rates.clearing});
    EXPECT_GT(n.balances, 0);
    EXPECT_GT(n.holdings, 0);
    ReportOptions o;
    o.date = day;
    const Statement branches = branchView(s(), o);
    EXPECT_EQ(count(db(), branches.sql, branches.binds), 2);

    // The day's bills: the client line of the summary and the F&O bills of the detail.
    vallan::VallanOptions v;
    v.date = day;
    std::optional<vallan::VallanQuery> q = vallan::vallanQuery(v);
    ASSERT_TRUE(q);
    const std::vector<Row> summary = db().rows(q->sql, q->binds);
    ASSERT_FALSE(summary.empty());
    EXPECT_GT(summary.back().num(2) + summary.back().num(3), 0);
    v.view = vallan::View::Detail;
    v.exchange = QStringLiteral("FO");
    q = vallan::vallanQuery(v);
    EXPECT_GT(count(db(), q->sql, q->binds), 0);
    const ledger::FinLedgerQuery f = ledger::finLedgerQuery(s(), {day, day, {}, {}});
    EXPECT_GT(count(db(), f.sql, f.binds), 60);
}

TAMVEX_ON_ENGINES(QzeCollateralDemo);

}  // namespace
}  // namespace tamvex::qze::collateral::test_demo
