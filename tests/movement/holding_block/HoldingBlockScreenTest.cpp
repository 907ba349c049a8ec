// The stock movement screen: its defaults and firm switches, then Show and Save of the F&O
// margin movement from its menu entry.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include "MovementFixture.h"
#include "movement/holding_block/HoldingBlockScreen.h"
#include "platform/db/Catalog.h"
#include "platform/ui/ReportGrid.h"

namespace tamvex::test::movementtest {

using namespace movement;

class HoldingBlockScreen : public MovementTest {};

TEST_P(HoldingBlockScreen, FirmSwitchesAtLoadAndTheBeneficiaryItems)
{
    insert("SYSADM.SUBCLIENT", {{"CLIENTCD", "PLEDGE-ACCOUNT-NSE"}, {"DPCODE", "IN300999"}, {"DPACNO", "10002000"},
                                {"ACCOUNT_TYPE", "Benf A/c"}});
    insert("SYSADM.SUBCLIENT", {{"CLIENTCD", "C1"}, {"DPCODE", "IN300999"}, {"ACCOUNT_TYPE", "Benf A/c"}});
    struct Case {
        const char* company;
        bool poa, collateral;
        const char* column;
    };
    for (const Case& c : {Case{"VANDU SECURITIES", true, false, "par_code"}, Case{"PELKO FINANCE", false, true, "collcode"},
                          Case{"MERIDIAN", false, false, "par_code"}}) {
        s().gCompanyName = c.company;
        auto* f = new FrmHoldingBlock(s());
        EXPECT_EQ(control<QCheckBox>(*f, "ChkPOAInclude")->isChecked(), c.poa) << c.company;
        EXPECT_EQ(control<QCheckBox>(*f, "ChkCollateral")->isChecked(), c.collateral) << c.company;
        EXPECT_EQ(f->holdingCodeColumn(), c.column) << c.company;
        auto* target = control<QComboBox>(*f, "CmbTargetBen");
        ASSERT_EQ(target->count(), 1);
        EXPECT_EQ(target->itemText(0), "IN300999   10002000   PLEDGE-ACC");
        EXPECT_EQ(target->currentIndex(), -1);
        target->setCurrentIndex(0);
        f->CmbTargetBen_Click();
        EXPECT_EQ(f->targetBen().clientCode, "PLEDGE-ACCOUNT-NSE");  // the moves carry the whole code
        EXPECT_EQ(f->targetBen().dpAccount, "10002000");
        delete f;
    }
    EXPECT_TRUE(Catalog(db()).tableExists("SYSADM", "DEMATLGR_POA"));
}

TEST_P(HoldingBlockScreen, HoldingDateGivesThePostingDateAndAShowWithoutShortClientsSaysSo)
{
    insert("SYSADM.SETTFILE", {{"SETTNO", "NG24200"}, {"PERIODFROM", kHolding}, {"PAYINDATE", QDate(2024, 6, 17)}});
    auto* f = new FrmHoldingBlock(s());
    auto* holding = control<QLineEdit>(*f, "TxtHoldingDate");
    auto* posting = control<QLineEdit>(*f, "TxtFOMarginDate");
    holding->setText("140624");
    f->TxtHoldingDate_LostFocus();
    EXPECT_EQ(holding->text(), "14-06-2024");
    EXPECT_EQ(posting->text(), "17-06-2024");
    EXPECT_EQ(f->nextWorkingDay(), "17-06-2024");  // over the week-end
    posting->setText("13-06-2024");
    f->TxtHoldingDate_LostFocus();  // left unchanged: the posting date stays
    EXPECT_EQ(posting->text(), "13-06-2024");
    holding->setText("13-06-2024");
    f->TxtHoldingDate_LostFocus();
    EXPECT_EQ(posting->text(), "");
    control<QCheckBox>(*f, "ChkPOAInclude")->setChecked(true);
    f->Command2_Click();
    EXPECT_EQ(ui().messages.back().text,
              "The risk system's shortfall report (SHORT_RPT_CLIENT) has no rows for the Posting Date \"\".");
    shortClient("C1", 500);  // in surplus
    posting->setText("13-06-2024");
    f->Command2_Click();
    EXPECT_EQ(ui().messages.back().text, "No data found for F&O Margin Movement");
    f->Command3_Click();
    EXPECT_EQ(ui().messages.back().text, "No moves to save: press \"Show\" first.");
    delete f;
}

TEST_P(HoldingBlockScreen, ShowsAndSavesTheFoMarginMovementFromTheMenu)
{
    insert("SYSADM.SUBCLIENT", {{"CLIENTCD", "PLG-NSE"}, {"DPCODE", "IN300999"}, {"DPACNO", "10002000"}, {"ACCOUNT_TYPE", "Benf A/c"}});
    shortClient("C1", -10000);
    scrip("A", 100, 60);
    scrip("B", 200, 80);
    cdsl("C1", "A", 100);
    nsdl("C1", "B", 50);
    QWidget* screen = openFromMenu(kStockMovementMenu, "FrmHoldingBlock");
    ASSERT_TRUE(screen);
    auto* f = static_cast<FrmHoldingBlock*>(screen);
    const auto text = [&](const char* name) { return control<QLineEdit>(*screen, name); };
    EXPECT_EQ(text("TxtHoldingDate")->text(), "15-06-2024");
    EXPECT_EQ(text("txtExecDate")->text(), "15-06-2024");
    EXPECT_EQ(text("TxtFOMarginDate")->text(), "13-06-2024");
    EXPECT_EQ(text("TxtCloseRateDate")->text(), "12-06-2024");
    EXPECT_EQ(text("TxtMTFDate")->text(), "");
    EXPECT_EQ(control<QComboBox>(*screen, "CmbTrxnType")->currentText(), "F&O Margin Movement");
    EXPECT_EQ(control<QComboBox>(*screen, "CmbExchange")->currentText(), "NSE");
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    EXPECT_EQ(grid->cols(), 18);
    EXPECT_EQ(grid->cellText(0, 11), "Trf. Qty");

    text("TxtHoldingDate")->setText("14-06-2024");
    f->Command2_Click();
    EXPECT_EQ(ui().messages.back().text, "Please Select Include POA Holding.");
    control<QCheckBox>(*screen, "ChkPOAInclude")->setChecked(true);
    f->Command2_Click();
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->cellText(0, 12), "STOCKVAL_FULL");
    EXPECT_EQ(grid->cellText(0, 14), "FO_SHORT");
    EXPECT_TRUE(grid->toolTip().contains("STOCKVAL_VAR: that value after the haircut"));  // the stored headings explained
    EXPECT_EQ(grid->cellText(1, 3), "B");
    EXPECT_EQ(grid->cellText(2, 11), "84");
    // Values to the paisa on screen, the exact value kept; no column shown without a heading.
    for (int c = 12; c <= 14; ++c) EXPECT_EQ(grid->columnFormat(c), "0.00") << c;
    EXPECT_EQ(grid->displayText(2, 12), "8400.00");
    EXPECT_EQ(grid->displayText(2, 13), "5040.00");
    for (int r = 1; r < grid->rows(); ++r)
        for (int c = 12; c <= 14; ++c) EXPECT_TRUE(grid->displayText(r, c).contains('.')) << r << "," << c;
    for (int c = 1; c < grid->cols(); ++c)
        EXPECT_TRUE(!grid->cellText(0, c).isEmpty() || grid->columnWidth(c) == 0) << c;

    f->Command3_Click();
    EXPECT_EQ(ui().messages.back().text, "Please Select Target Ben.");
    control<QComboBox>(*screen, "CmbTargetBen")->setCurrentIndex(0);
    f->CmbTargetBen_Click();
    control<QCheckBox>(*screen, "Check3")->setChecked(true);
    f->Command3_Click();
    EXPECT_EQ(ui().messages.back().text, "The boxes have changed since \"Show\": press \"Show\" again before saving.");
    control<QCheckBox>(*screen, "Check3")->setChecked(false);
    f->Command3_Click();
    EXPECT_EQ(rowsOf("SELECT CLIENTCD, DPCODE, SCRIPCD, DEBIT, MKTTO FROM SYSADM.DEMATLGR_POA ORDER BY CONTROLNO"),
              (std::vector<QStringList>{{"PLG-NSE", "10002000", "B", "50", "PO"}, {"PLG-NSE", "10002000", "A", "84", "PO"}}));
    const QStringList saved = QDir(s().programFolder()).entryList({"F&O Margin Movement_15-06-2024 *.xlsx"});
    ASSERT_EQ(saved.size(), 1);
    // One message counts the moves, names the workbook that keeps the grid and, in words the
    // user knows, the depositories whose POA records could not be read.
    EXPECT_EQ(ui().messageTexts().last(), "Entry Saved Successfully.\n2 moves saved; the grid is kept in " +
                                              QDir::toNativeSeparators(QDir(s().programFolder()).filePath(saved[0])) +
                                              "\nThe POA ids of these moves are not stamped: the POA records of CDSL and NSDL "
                                              "could not be read (the program log names what is missing).");
    EXPECT_FALSE(ui().messageTexts().join("|").contains("OLD"));
    f->Command3_Click();
    EXPECT_EQ(ui().messages.back().text, "These moves are saved already: press \"Show\" for the holdings still free.");

    // What is recorded is no longer free: the 16 shares of A left move whole.
    f->Command2_Click();
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(1, 11), "16");
    f->Command4_Click();
    QApplication::processEvents();
    EXPECT_FALSE(visibleTopWindow("FrmHoldingBlock"));
}

TAMVEX_ON_ENGINES(HoldingBlockScreen);

}  // namespace tamvex::test::movementtest
