// The inspection registers on the demo firm as a new user finds it: the trade registers on
// their default date, the day the firm is made, list that day's trades; the commodity mode
// of the non-active list names a dormant client; the funding report of the NSE finds a
// funded client over the year's cash bills. On both engines.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DemoFixture.h"
#include "core/rules/DateRoutines.h"
#include "demo/DemoCommodity.h"
#include "demo/DemoFirm.h"
#include "demo/DemoSession.h"
#include "platform/db/Db.h"
#include "platform/ui/Report.h"
#include "registers/funding/ClientFunding.h"
#include "registers/non_active/NonActiveClients.h"
#include "registers/run_log/RunLog.h"
#include "registers/trade_detail/TradeDetailQuery.h"
#include "registers/transaction_details/TransactionDetails.h"
#include "registers/transactions/TransactionRegister.h"
#include "support/Engines.h"

using namespace tamvex;
using namespace tamvex::registers;
using tamvex::test::DbTest;

namespace {

class DemoRegisters : public DbTest {};

TEST_P(DemoRegisters, TheRegistersShowRowsOnTheirDefaultDates)
{
    createDemoFirm(db(), source().info(), test::demoOptions(60, 3000), QString());
    const QString today = test::kDemoToday.toString("dd-MM-yyyy");
    DemoSession s(source().info(), "SYSADM", false, test::kDemoToday);

    // Register of Transactions: today, the NSE station.
    const Report reg = transactionRegister(*s, {today, today, "N", {}, {}});
    EXPECT_GE(reg.rows().size(), 5u);

    // Transaction Details: NSE purchases of today above 1,00,000, the station's own account left out.
    TransactionDetailOptions det;
    det.dateFrom = det.dateTo = today;
    det.ignoreCode = transactionIgnoreCode(*s, det.exchange).value_or(QString());
    const std::vector<TransactionDetailLine> lines = transactionDetailLines(*s, det);
    ASSERT_FALSE(lines.empty());
    for (const TransactionDetailLine& l : lines) {
        EXPECT_EQ(l.tradeDate, test::kDemoToday);
        EXPECT_GT(l.amount, 100000.0);
    }

    // Trade Details over today's dates, with their contract notes and trade numbers.
    TradeDetailOptions trades;
    trades.settlementWise = false;
    trades.dateFrom = trades.dateTo = today;
    trades.exchange = "NSE";
    const std::vector<TradeDetailLine> listed = tradeDetailLines(*s, trades);
    ASSERT_EQ(qint64(listed.size()), reg.rows().size());
    for (const TradeDetailLine& l : listed) {
        EXPECT_FALSE(l.values[3].isEmpty());  // trade number
        EXPECT_FALSE(l.values[5].isEmpty());  // contract note
    }

    // Nothing but the trade book holds the day: no bill, no ledger row, no rate.
    for (const char* sql : {"SELECT COUNT(*) FROM SYSADM.TRNMAST_SUMM WHERE TRN_DATE = :D",
                            "SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE WDATE = :D",
                            "SELECT COUNT(*) FROM SYSADM.RATEFILE WHERE RDATE = :D",
                            "SELECT COUNT(*) FROM SYSADM.SETTFILE WHERE PERIODFROM = :D AND (SETTNO LIKE 'NN%' OR SETTNO LIKE 'NG%')"})
        EXPECT_EQ(db().scalar(sql, {{"D", test::kDemoToday}}).toLongLong(), 0) << sql;

    // The NSE's cash bills carry the exchange as their ledger segment, so the funding report
    // of the NSE over the year finds funded clients.
    FundingOptions fund{test::kDemoToday.addYears(-1), test::kDemoToday, "NSE"};
    EXPECT_GT(calculateClientFunding(*s, fund), 0);
    EXPECT_GT(s->db().scalar("SELECT COUNT(*) FROM FUNDINGCLIENT_TMP WHERE LEDGER_BALANCE < 0").toLongLong(), 0);

    // Non Active Client, Com mode: the commodity client never billed there.
    DemoSession com(source().info(), demoCommodityOwner(), true, test::kDemoToday);
    Result dormant = nonActiveClients(*com, {NonActiveMode::Com, today});
    ASSERT_TRUE(dormant.next());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM COMM.COBILL WHERE CLIENTID = :C", {{"C", dormant.row().text(0)}}).toLongLong(), 0);

    // Run Log on its defaults, the last trading day to today: the day's runs as they started.
    const std::vector<RunLogLine> runs = listRunLog(*s, {LastTradingDay(*s), test::kDemoToday, {}});
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs.front().user, "CLERK");
    EXPECT_TRUE(runs.front().outcome.startsWith("error: ")) << runs.front().outcome.toStdString();
    EXPECT_EQ(runs.back().user, "ADMIN");
}

TAMVEX_ON_ENGINES(DemoRegisters);

}  // namespace
