// The stock ledger, statement, reconciliation and holding difference on the demo firm as a
// new user finds them: each shows rows on the dates its screen opens with. On both engines.
#include <gtest/gtest.h>

#include "DemoFixture.h"
#include "demo/DemoData.h"
#include "demo/DemoSession.h"
#include "platform/db/Db.h"
#include "platform/ui/Report.h"
#include "stock/holding_difference/HoldingDifference.h"
#include "stock/ledger/StockLedger.h"
#include "stock/reconciliation/StockReconciliation.h"
#include "stock/statement/StockStatement.h"
#include "support/Engines.h"

using namespace tamvex;
using namespace tamvex::stock;
using tamvex::test::DbTest;

namespace {

class DemoStockReports : public DbTest {};

qint64 stockRows(Result rs)
{
    qint64 n = 0;
    while (rs.next()) ++n;
    return n;
}

TEST_P(DemoStockReports, EachReportShowsRowsOnItsDefaultDates)
{
    createDemoData(db(), test::demoOptions(20, 400));
    const QString today = test::kDemoToday.toString("dd-MM-yyyy");
    DemoSession s(source().info(), "SYSADM", false, test::kDemoToday);

    const QStringList setts = settlementNumbers(*s);
    ASSERT_FALSE(setts.isEmpty());
    EXPECT_GE(stockLedgerReport(*s, {.settNo = setts.first()}).rows().size(), 10u);
    EXPECT_GE(stockStatementReport(*s, {.asOnText = today}).rows().size(), 5u);
    EXPECT_GE(stockRows(scripWiseStock(*s, today, true)), 1);
    EXPECT_GE(stockRows(settlementWiseStock(*s, false)), 6);

    const QDate last = db().scalar("SELECT MAX(DDATE) FROM SYSADM.DEMATLGR").toDate();
    Result rs = holdingDifference(*s, {last.toString("dd-MM-yyyy"), false});
    qint64 rows = 0, pending = 0;
    while (rs.next()) {
        ++rows;
        if (rs.row().num("PHOLD") != 0) ++pending;
    }
    EXPECT_GT(rows, 10);
    EXPECT_GT(pending, 0);
}

TAMVEX_ON_ENGINES(DemoStockReports);

}  // namespace
