// What a beneficiary account holds per client and scrip, the value at a rate date, and the
// bulk transfer screen opened from its menu entry: the lists, Show, the grid rules and Save.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/session/UserRights.h"
#include "core/shell/MenuRegistry.h"
#include "platform/ui/EditGrid.h"
#include "support/Controls.h"
#include "transfers/TransfersScreens.h"
#include "transfers/bulk/BulkFixture.h"
#include "transfers/bulk/BulkPosting.h"

using namespace tamvex;
using namespace tamvex::transfers::bulk;

namespace bulk_screen_tests {

using BulkHoldingsShow = test::BulkTransferTest;

QStringList rowsOf(const ShowResult& r)
{
    QStringList out;
    for (const BulkHolding& h : r.rows)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7").arg(h.client, h.clientName, h.scrip, h.scripName, h.isin).arg(h.qty).arg(h.rate);
    return out;
}

TEST_P(BulkHoldingsShow, BalancesAboveZeroUpToTheDateValuedOncePerScrip)
{
    struct Case {
        const char* name;
        ShowOptions o;
        QStringList rows;
        double total;
        QString below;  // the balances below zero, told apart
    };
    const QDate later = test::kBulkDay.addDays(6);
    const Case cases[] = {
        {"every row", {"BEN1", test::kBulkDay, test::kBulkDay, {}, {}},
         {"C1|ALPHA|S1|ACME|INE001|80|100", "C3|GAMMA|S1|ACME|INE001|30|100"}, 11000, "C2 S2 -5"},
        {"a later date takes the later row", {"BEN1", later, test::kBulkDay, "S2", {}}, {"C1|ALPHA|S2|ZETA|INE002|10|20"}, 200,
         "C2 S2 -5"},
        {"one client", {"BEN1", test::kBulkDay, test::kBulkDay, {}, "C3"}, {"C3|GAMMA|S1|ACME|INE001|30|100"}, 3000, ""},
        {"no rate date", {"BEN1", test::kBulkDay, {}, {}, "C1"}, {"C1|ALPHA|S1|ACME|INE001|80|0"}, 0, ""},
        {"another account", {"BEN2", test::kBulkDay, test::kBulkDay, {}, {}}, {"C1|ALPHA|S1|ACME|INE001|7|100"}, 700, ""},
    };
    for (const Case& c : cases) {
        const ShowResult r = bulkHoldings(s(), c.o);
        EXPECT_EQ(rowsOf(r), c.rows) << c.name;
        EXPECT_DOUBLE_EQ(r.totalValue, c.total) << c.name;
        QStringList below;
        for (const BulkHolding& h : r.belowZero) below << QStringLiteral("%1 %2 %3").arg(h.client, h.scrip).arg(h.qty);
        EXPECT_EQ(below.join(','), c.below) << c.name;
    }
    EXPECT_EQ(belowZeroText(bulkHoldings(s(), cases[0].o).belowZero, "BEN1"),
              "1 balance of BEN1 is below zero and is not listed: nothing can be transferred out of it, and the Total Value"
              " leaves it out.\nC2 S2 -5");
}

TEST_P(BulkHoldingsShow, AScripWithoutARateThatDayTakesItsLatestEarlierRate)
{
    // S1 closed at 90 three days before (and 0, no rate, the day before); S2 closed at 18 two days
    // before its clearing rate of 20.
    db().exec("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RATE_SETTNO, RDATE, CLOS) VALUES ('S1', 'N0', :A, 90), ('S1', 'N9', :B, 0),"
              " ('S2', 'N8', :C, 18)",
              {{"A", test::kBulkDay.addDays(-3)}, {"B", test::kBulkDay.addDays(-1)}, {"C", test::kBulkDay.addDays(-2)}});
    struct Case {
        int rateDay;  // from kBulkDay
        double s1, s2;
        QString earlier, without;
    };
    const Case cases[] = {
        {0, 100, 20, "", ""},                  // both have their rate that day
        {3, 100, 20, "S1 (rate of 14-06-2024),S2 (rate of 14-06-2024)", ""},  // the latest: S2's clearing rate is later than its closing rate
        {-1, 90, 18, "S1 (rate of 11-06-2024),S2 (rate of 12-06-2024)", ""},  // S1's 0 is no rate
        {-4, 0, 0, "", "S1,S2"},               // nothing before
    };
    for (const Case& c : cases) {
        const QDate rateDate = test::kBulkDay.addDays(c.rateDay);
        const ShowResult r = bulkHoldings(s(), {"BEN1", test::kBulkDay.addDays(6), rateDate, {}, "C1"});
        ASSERT_EQ(r.rows.size(), 2u) << c.rateDay;
        EXPECT_EQ(r.rows[0].rate, c.s1) << c.rateDay;
        EXPECT_EQ(r.rows[1].rate, c.s2) << c.rateDay;
        EXPECT_DOUBLE_EQ(r.totalValue, 80 * c.s1 + 10 * c.s2) << c.rateDay;
        EXPECT_EQ(r.earlierRates.join(','), c.earlier) << c.rateDay;
        EXPECT_EQ(r.withoutRate.join(','), c.without) << c.rateDay;
    }
    const ShowResult none = bulkHoldings(s(), {"BEN1", test::kBulkDay.addDays(6), test::kBulkDay.addDays(-4), {}, "C1"});
    EXPECT_EQ(valuationNote(none, test::kBulkDay.addDays(-4)), "No rate on or before 10-06-2024 (valued 0): S1, S2");
    const QDate day = test::kBulkDay.addDays(-1);
    EXPECT_EQ(valuationNote(bulkHoldings(s(), {"BEN1", test::kBulkDay.addDays(6), day, {}, "C1"}), day),
              "No rate on 13-06-2024, valued at their latest earlier rate: S1 (rate of 11-06-2024), S2 (rate of 12-06-2024)");
}

TEST_P(BulkHoldingsShow, LooksUpTheModeDefaults)
{
    EXPECT_EQ(foExchange(s(), "BEN2"), "NFO");
    EXPECT_EQ(foExchange(s(), "BEN1"), "");
    EXPECT_EQ(mtfAccount(s(), "C1"), std::make_pair(QString("M1"), QString("ALPHA MTF")));
    EXPECT_EQ(mtfAccount(s(), "C2").first, "");
}

TEST_P(BulkHoldingsShow, TheMenuEntryOpensTheScreenThatShowsAndSaves)
{
    using test::control;
    s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
    MenuRegistry registry;
    registerTransfersScreens(registry);
    const ScreenFactory* open = registry.factory("frmbulktrf");
    ASSERT_TRUE(open);
    std::unique_ptr<QWidget> screen((*open)(s(), nullptr));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Bulk Transfer");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "OFBTOB");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "14-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text19")->text(), "14-06-2024");
    EXPECT_FALSE(control<QPushButton>(*screen, "Command1")->isVisibleTo(screen.get()));
    auto* from = control<QComboBox>(*screen, "cmbFromBenDetail");
    auto* to = control<QComboBox>(*screen, "cmbToBenDetail");
    ASSERT_EQ(from->count(), 2);
    EXPECT_EQ(from->itemText(0), "12010900   00011111   BEN1      ");
    EXPECT_EQ(from->currentIndex(), -1);

    // Show before a From Ben is chosen changes nothing.
    control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList({"Client Code is mandatory.\nChoose the From Ben account."}));

    from->setCurrentIndex(0);
    emit from->activated(0);
    to->setCurrentIndex(1);
    emit to->activated(1);
    control<QPushButton>(*screen, "Command3")->click();
    auto* grid = control<EditGrid>(*screen, "grid1");
    ASSERT_EQ(grid->rows(), 3);  // C2's balance below zero is told, not listed
    EXPECT_EQ(grid->cellText(1, 6), "80");
    EXPECT_EQ(grid->cellText(2, 1), "C3");
    EXPECT_TRUE(ui().messageTexts().last().startsWith("1 balance of BEN1 is below zero")) << ui().messageTexts().last().toStdString();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text15")->text(), "11000.00");

    // A quantity above the balance is reset when the cell is left; Select All takes each whole
    // balance, and a new Show unticks every row and the button says so.
    grid->setCellText(1, 7, "81");
    EXPECT_FALSE(grid->leaveCell(1, 7, 2, 7));
    EXPECT_EQ(grid->cellText(1, 7), "0");
    auto* selectAll = control<QPushButton>(*screen, "Command4");
    selectAll->click();
    EXPECT_EQ(selectAll->text(), "UnSelect All");
    EXPECT_EQ(grid->cellText(2, 7), "30");
    control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(selectAll->text(), "Select All");
    EXPECT_EQ(grid->cellText(2, 7), "0");
    selectAll->click();
    grid->setCellText(2, 7, "10");
    ui().clearShown();
    control<QPushButton>(*screen, "Command2")->click();
    ASSERT_EQ(ui().messageTexts().size(), 2u);  // then Show's of the balance below zero
    EXPECT_EQ(ui().messageTexts().first(), "Data Successfully Updated\n2 transfers saved");
    EXPECT_EQ(ledger("CLIENTCD, CLIENTTO, SCRIPCD, DEBIT, CREDIT, SCROLLNO, SETTNO", "MKTTO = 'CC'"),
              QStringList({"BEN1|C1|S1|0|80|OFF-B|OFBTOB", "BEN1|C3|S1|0|10|OFF-B|OFBTOB", "BEN2|C1|S1|80|0|OFF-B|OFBTOB",
                           "BEN2|C3|S1|10|0|OFF-B|OFBTOB"}));
    // Save shows again: C1's S1 is gone, C3 keeps 20.
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(1, 1), "C3");
    EXPECT_EQ(grid->cellText(1, 6), "20");

    // A Save whose grid came from another From Ben is refused.
    from->setCurrentIndex(1);
    emit from->activated(1);
    control<QPushButton>(*screen, "Command2")->click();
    EXPECT_EQ(ui().messageTexts().last(), "From Ben has changed since Show: press Show(F8) again.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE MKTTO = 'CC'"), 4);

    // On the next day the off-market file moves C3's remaining 20 from the Source Ben to the
    // Target Ben.
    auto* source = control<QComboBox>(*screen, "CmbSourceBen");
    auto* target = control<QComboBox>(*screen, "CmbTargetBen");
    source->setCurrentIndex(0);
    emit source->activated(0);
    target->setCurrentIndex(1);
    emit target->activated(1);
    control<QLineEdit>(*screen, "Text3")->setText("15-06-2024");
    ui().pick(file("off.csv", "C3,INE001,,20\n"));
    control<QPushButton>(*screen, "Command10")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Import Done: 1 line read, 1 pair posted");
    EXPECT_EQ(ledger("CLIENTCD, CLIENTTO, DEBIT, CREDIT", "MKTTO = 'CC' AND CLIENTTO = 'C3'"),
              QStringList({"BEN1|C3|0|10", "BEN1|C3|0|20", "BEN2|C3|10|0", "BEN2|C3|20|0"}));
    EXPECT_TRUE(ui().questions.empty());
}

TEST_P(BulkHoldingsShow, TheExportButtonWritesTheMovesOfTheHoldDate)
{
    using test::control;
    s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
    PostOptions o;
    o.settNo = "OFBTOB";
    o.trfDate = test::kBulkDay;
    o.from = test::ben1();
    o.to = test::ben2();
    ASSERT_EQ(postBulkTransfer(s(), o, {{"C1", "S1", "INE001A01011", 80, 30}}).pairs, 1);
    s().settings().setValue("Firms/CdslMakerOperatorId", "MK1");
    s().settings().setValue("Firms/CdslCheckerOperatorId", "CK1");

    MenuRegistry registry;
    registerTransfersScreens(registry);
    std::unique_ptr<QWidget> screen((*registry.factory("frmbulktrf"))(s(), nullptr));
    auto* source = control<QComboBox>(*screen, "CmbSourceBen");
    source->setCurrentIndex(0);
    emit source->activated(0);
    control<QComboBox>(*screen, "CmbBatchType")->setCurrentText("NTON");
    auto* exportButton = control<QPushButton>(*screen, "Command9");
    exportButton->click();
    EXPECT_EQ(ui().messageTexts().last(), "Slip No is Required.");
    control<QLineEdit>(*screen, "TxtSlipNo")->setText("55");
    control<QComboBox>(*screen, "cmbreason")->setCurrentText("Gift");
    exportButton->click();
    const QString done = ui().messageTexts().last();
    EXPECT_TRUE(done.startsWith("File ") && done.endsWith("_55.txt Exported Successfully.")) << done.toStdString();
    EXPECT_TRUE(QFile::exists(done.mid(5, done.size() - 5 - int(strlen(" Exported Successfully.")))));
    // Nothing of another batch type: said, and no file.
    control<QComboBox>(*screen, "CmbBatchType")->setCurrentText("CTOC");
    exportButton->click();
    EXPECT_EQ(ui().messageTexts().last(), "No CTOC transfers of 14-06-2024 from 00011111 to export: no file was written.");
}

TEST_P(BulkHoldingsShow, TheImportButtonSaysWhatItPostedAndWhatItRefused)
{
    using test::control;
    s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
    MenuRegistry registry;
    registerTransfersScreens(registry);
    std::unique_ptr<QWidget> screen((*registry.factory("frmbulktrf"))(s(), nullptr));
    ASSERT_TRUE(screen);
    auto* import = control<QPushButton>(*screen, "Command1");
    ui().pick(file("btob.csv", "H\r\nINE001,S1,14/06/2024,5,1201090000011111,IN30000110000002,C1,X\r\n"
                               "INE001,S1,14/06/2024,0,1201090000011111,IN30000110000002,C1,X\r\n"));
    import->click();
    EXPECT_EQ(ui().messageTexts().mid(ui().messageTexts().size() - 2),
              QStringList({"2 Record  Imported Successfully (1 of quantity 0 not posted: line 3)", "2Record Added in Demat Ledger"}));
    ui().pick(file("none.csv", "H\r\n"));
    import->click();
    EXPECT_EQ(ui().messages.back().text, "none.csv has no data lines: nothing was imported");
    EXPECT_EQ(ui().messages.back().title, "Validate");
}

TAMVEX_ON_ENGINES(BulkHoldingsShow);

}  // namespace bulk_screen_tests
