// The holdings the transfer screen lists: positive holdings per client, scrip and beneficiary
// account, valued at the rate date, with each client's ledger balance, under each filter.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "core/session/UserRights.h"
#include "core/shell/MenuRegistry.h"
#include "platform/ui/EditGrid.h"
#include "support/Controls.h"
#include "transfers/TransfersScreens.h"
#include "transfers/benetoclient/BeneficiaryToClientScreen.h"
#include "transfers/benetoclient/TransferFixture.h"
#include "transfers/benetoclient/TransferHoldings.h"

using namespace tamvex;
using namespace tamvex::transfers;
using tamvex::test::kDay;

namespace {

class TransferHoldings : public test::BeneTransferTest {
protected:
    QStringList keys(const HoldingsOptions& o)
    {
        QStringList out;
        for (const HoldingRow& r : transferHoldings(s(), o))
            out << QStringLiteral("%1/%2/%3/%4").arg(r.client, r.scrip, r.beneficiary).arg(r.holding);
        return out;
    }
};

TEST_P(TransferHoldings, ValuesEachPositiveHoldingWithTheClientsBalance)
{
    HoldingsOptions o;
    o.rateDate = kDay;
    const auto rows = transferHoldings(s(), o);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].client, "C1");
    EXPECT_EQ(rows[0].scripName, "ACME");
    EXPECT_EQ(rows[0].isin, "INE001");
    EXPECT_DOUBLE_EQ(rows[0].holding, 10);
    EXPECT_DOUBLE_EQ(rows[0].rate, 100);
    EXPECT_DOUBLE_EQ(rows[0].value, 1000);
    EXPECT_EQ(rows[0].dpCode, "IN301");
    EXPECT_TRUE(rows[0].hasBalance);
    EXPECT_DOUBLE_EQ(rows[0].balance, -3000);
    EXPECT_EQ(rows[1].scrip, "S2");  // clearing rate where there is no closing rate
    EXPECT_DOUBLE_EQ(rows[1].value, 82);
    EXPECT_EQ(rows[2].client, "C2");
    EXPECT_DOUBLE_EQ(rows[2].balance, 500);
    // One text per distinct value: a client's on each of its scrips, a scrip's on each holder.
    EXPECT_TRUE(rows[0].clientName.isSharedWith(rows[1].clientName));
    EXPECT_TRUE(rows[0].dpCode.isSharedWith(rows[1].dpCode));
    EXPECT_TRUE(rows[0].scripName.isSharedWith(rows[2].scripName));
    EXPECT_TRUE(rows[0].beneficiary.isSharedWith(rows[2].beneficiary));

    // A rate date on which the scrips have no rate: each takes its latest rate before it.
    o.rateDate = kDay.addDays(5);
    const auto later = transferHoldings(s(), o);
    ASSERT_EQ(later.size(), 3u);
    EXPECT_DOUBLE_EQ(later[0].rate, 100);
    EXPECT_DOUBLE_EQ(later[1].value, 82);
    // Before any rate: 0.
    o.rateDate = kDay.addDays(-30);
    EXPECT_DOUBLE_EQ(transferHoldings(s(), o)[0].rate, 0);

    o.rateDate = QDate();  // no rate date: every rate 0
    o.dpId = "IN999";
    o.dpAccount = "77";
    for (const HoldingRow& r : transferHoldings(s(), o)) {
        EXPECT_DOUBLE_EQ(r.value, 0);
        EXPECT_EQ(r.dpCode + r.dpAccount, "IN99977");
    }
}

TEST_P(TransferHoldings, EachFilterLimitsTheRows)
{
    struct Case {
        const char* name;
        std::function<void(HoldingsOptions&)> set;
        QStringList expected;
    };
    const Case cases[] = {
        {"none", [](HoldingsOptions&) {}, {"C1/S1/BEN1/10", "C1/S2/BEN2/4", "C2/S1/BEN1/7"}},
        {"client", [](HoldingsOptions& o) { o.client = "C2"; }, {"C2/S1/BEN1/7"}},
        {"beneficiary", [](HoldingsOptions& o) { o.beneficiary = "BEN2"; }, {"C1/S2/BEN2/4"}},
        {"scrip", [](HoldingsOptions& o) { o.scrip = "S1"; }, {"C1/S1/BEN1/10", "C2/S1/BEN1/7"}},
        {"branch HO for none", [](HoldingsOptions& o) { o.branch = "HO"; }, {"C2/S1/BEN1/7"}},
        {"group", [](HoldingsOptions& o) { o.group = "G1"; }, {"C1/S1/BEN1/10", "C1/S2/BEN2/4"}},
        {"poa", [](HoldingsOptions& o) { o.poa = PoaFilter::Poa; }, {"C1/S1/BEN1/10", "C1/S2/BEN2/4"}},
        {"non poa", [](HoldingsOptions& o) { o.poa = PoaFilter::NonPoa; }, {"C2/S1/BEN1/7"}},
        {"include", [](HoldingsOptions& o) { o.listed = {"C2", ""}; }, {"C2/S1/BEN1/7"}},
        {"exclude", [](HoldingsOptions& o) { o.listed = {"C2"}; o.include = false; }, {"C1/S1/BEN1/10", "C1/S2/BEN2/4"}},
        {"creditor", [](HoldingsOptions& o) { o.creditorOnly = true; }, {"C2/S1/BEN1/7"}},
        {"debit up to 3000 keeps -3000", [](HoldingsOptions& o) { o.debitUpTo = 3000; }, {"C1/S1/BEN1/10", "C1/S2/BEN2/4", "C2/S1/BEN1/7"}},
        {"debit up to 2999", [](HoldingsOptions& o) { o.debitUpTo = 2999; }, {"C2/S1/BEN1/7"}},
        {"hostile code is bound", [](HoldingsOptions& o) { o.client = "C1' OR '1'='1"; }, {}},
    };
    for (const Case& c : cases) {
        HoldingsOptions o;
        c.set(o);
        EXPECT_EQ(keys(o), c.expected) << c.name;
    }
}

TEST_P(TransferHoldings, TheRateDateIsTheLastDayWithClosingRates)
{
    // A later day with only zero rates and one after the day asked do not count.
    db().exec("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RATE_SETTNO, RDATE, CLOS) VALUES ('S1', 'N3', :A, 0), ('S1', 'N4', :B, 90)",
              {{"A", kDay.addDays(2)}, {"B", kDay.addDays(5)}});
    EXPECT_EQ(transfers::latestClosingRateDate(s(), kDay.addDays(3)), kDay);
    EXPECT_EQ(transfers::latestClosingRateDate(s(), kDay.addDays(5)), kDay.addDays(5));
    EXPECT_FALSE(transfers::latestClosingRateDate(s(), kDay.addDays(-1)).isValid());
}

TEST_P(TransferHoldings, TheMenuEntryOpensTheScreenThatShowsAndAllocates)
{
    using test::control;
    s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
    s().setToday(kDay);
    MenuRegistry registry;
    registerTransfersScreens(registry);
    const ScreenFactory* open = registry.factory("benetoclient");
    ASSERT_TRUE(open);
    std::unique_ptr<QWidget> screen((*open)(s(), nullptr));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Beneficiary to Client Transfer");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text9")->text(), "14-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text19")->text(), "14-06-2024");  // the last closing rates
    auto* accounts = control<EditGrid>(*screen, "grid2");
    ASSERT_EQ(accounts->rows(), 3);
    EXPECT_EQ(accounts->cellText(1, 1), "BEN1");
    accounts->setCellText(1, 2, "4711");
    // Show refuses what would value at 0.00 or read letters as 0, naming the box.
    auto* grid = control<EditGrid>(*screen, "Grid1");
    const struct {
        const char* box;
        const char* text;
        const char* said;
    } refused[] = {{"Text19", "", "Rate Date is Missing!"},
                   {"Text19", "31-02-2024", "Rate Date: \"31-02-2024\" is not a dd-mm-yyyy date"},
                   {"Text18", "abc", "Debit  Only <= \"abc\" is not a number."}};
    for (const auto& r : refused) {
        const QString kept = control<QLineEdit>(*screen, r.box)->text();
        control<QLineEdit>(*screen, r.box)->setText(r.text);
        control<QPushButton>(*screen, "Command3")->click();
        EXPECT_EQ(ui().messageTexts().last(), r.said);
        EXPECT_TRUE(grid->cellText(1, 1).isEmpty()) << r.said;
        control<QLineEdit>(*screen, r.box)->setText(kept);
    }
    control<QLineEdit>(*screen, "Text19")->setText("14-06-2024");
    control<QPushButton>(*screen, "Command3")->click();
    ASSERT_EQ(grid->rows(), 5);  // heading, three rows, one blank
    EXPECT_EQ(grid->cellText(1, 7), "10.000");
    EXPECT_EQ(grid->cellText(1, 10), "4711");
    EXPECT_EQ(grid->cellText(2, 10), "");
    EXPECT_EQ(grid->cellText(1, 11), "1000.00");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text15")->text(), "1782.00");
    EXPECT_EQ(control<QLabel>(*screen, "Label22")->text(), "ALL");
    control<QPushButton>(*screen, "Command18")->click();
    EXPECT_EQ(grid->cellText(3, 9), "7.000");
    EXPECT_EQ(control<QLineEdit>(*screen, "TxtAllocated")->text(), "3");
}

}  // namespace

TAMVEX_ON_ENGINES(TransferHoldings);
