// "FundEntrySave" offscreen: opening fills the grids, the cash frame's load, Save, Copy and
// pick, the other frames' saves, "Refesh All" and the rights; on both engines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "daily_collateral/DailyFixture.h"
#include "daily_collateral/ScreenControls.h"
#include "daily_collateral/masters/BrokerMasters.h"
#include "daily_collateral/masters/FundEntryScreen.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;
using tamvex::test::screenWidget;

class FundEntry : public DailyDbTest {
protected:
    std::unique_ptr<FundEntryScreen> open()
    {
        auto* w = qobject_cast<FundEntryScreen*>(openFundEntrySave(s(), "dal_rep", nullptr));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return std::unique_ptr<FundEntryScreen>(w);
    }
    QLineEdit* box(QWidget* w, const char* name) { return screenWidget<QLineEdit>(w, name); }
    void click(QWidget* w, const char* name) { screenWidget<QPushButton>(w, name)->click(); }
};

TEST_P(FundEntry, CashFrameLoadSaveCopyAndPick)
{
    auto w = open();
    EXPECT_TRUE(ui().messages.empty()) << ui().messageTexts().join(" | ").toStdString();
    EXPECT_EQ(box(w.get(), "TxtDt")->text(), "15-06-2024");
    EXPECT_EQ(box(w.get(), "TxtFoNonFundBg")->text(), "0");
    EXPECT_EQ(screenWidget<ReportGrid>(w.get(), "Grid1")->cols(), 40);
    EXPECT_EQ(screenWidget<ReportGrid>(w.get(), "Grid1")->cellText(0, 12), "BANKBALANCE");

    // A typed date is rewritten; its save adds the row, then the frame returns to today and 0.
    box(w.get(), "TxtDt")->setText("14062024");
    w->TxtDt_LostFocus();
    EXPECT_EQ(box(w.get(), "TxtDt")->text(), "14-06-2024");
    w->amountBox("CM_CASH")->setText("2500.5");
    w->amountBox("BANKBALANCE")->setText("900");
    click(w.get(), "Command2");
    EXPECT_EQ(ui().messageTexts(), QStringList{"Cash Allocate Account Successfully Updated"});
    EXPECT_EQ(box(w.get(), "TxtDt")->text(), "15-06-2024");
    EXPECT_EQ(w->amountBox("CM_CASH")->text(), "0");
    auto* grid = screenWidget<ReportGrid>(w.get(), "Grid1");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(1, 1), "14-06-2024");

    // Leaving the date box loads a stored date; a NULL column shows empty.
    db().exec("UPDATE SYSADM.CASH_ALLOCATE SET FO_FD = NULL");
    w->amountBox("FO_FD")->setText("77");
    box(w.get(), "TxtDt")->setText("14-06-2024");
    w->TxtDt_LostFocus();
    EXPECT_EQ(w->amountBox("CM_CASH")->text(), "2500.5");
    EXPECT_EQ(w->amountBox("FO_FD")->text(), "");
    // A bad amount: nothing stored, the boxes stay.
    ui().clearShown();
    w->amountBox("CM_CASH")->setText("2,5x");
    click(w.get(), "Command2");
    EXPECT_EQ(w->amountBox("CM_CASH")->text(), "2,5x");
    EXPECT_DOUBLE_EQ(db().scalar("SELECT CM_CASH FROM SYSADM.CASH_ALLOCATE").toDouble(), 2500.5);

    // Copy after Yes; "No" changes nothing.
    ui().clearShown();
    box(w.get(), "Text1")->setText("15-06-2024");
    box(w.get(), "Text2")->setText("14-06-2024");
    ui().answer(Answer::No);
    click(w.get(), "Command4");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.CASH_ALLOCATE").toInt(), 1);
    ui().answer(Answer::Yes);
    click(w.get(), "Command4");
    EXPECT_EQ(ui().messageTexts(), QStringList{"Successfully Copied"});
    ASSERT_EQ(grid->rows(), 3);

    // Picking a row fills the frame as the grid shows it; the header row changes nothing.
    w->Grid1_Pick(0);
    EXPECT_EQ(w->amountBox("CM_CASH")->text(), "2,5x");
    w->Grid1_Pick(2);
    EXPECT_EQ(box(w.get(), "TxtDt")->text(), "15-06-2024");
    EXPECT_EQ(w->amountBox("CM_CASH")->text(), "2500.50");
    EXPECT_EQ(w->amountBox("FO_FD")->text(), "");
}

TEST_P(FundEntry, OtherFramesSaveAndPick)
{
    auto w = open();
    box(w.get(), "TxtCmNsdl")->setText("RPG-CM");
    box(w.get(), "TxtNslbCdsl")->setText("RPG-SLB");
    click(w.get(), "Command1");
    EXPECT_EQ(box(w.get(), "TxtCmNsdl")->text(), "");
    auto* grid2 = screenWidget<ReportGrid>(w.get(), "Grid2");
    ASSERT_EQ(grid2->rows(), 2);
    w->Grid2_Pick(1);
    EXPECT_EQ(box(w.get(), "TxtNslbCdsl")->text(), "RPG-SLB");

    screenWidget<QComboBox>(w.get(), "CmbSegment")->setCurrentText("FO");
    screenWidget<QComboBox>(w.get(), "CmbFlag")->setCurrentText("Y");
    box(w.get(), "Txtpro")->setText("PROP01");
    click(w.get(), "Command7");
    EXPECT_EQ(screenWidget<QComboBox>(w.get(), "CmbSegment")->currentText(), "CM");
    EXPECT_EQ(box(w.get(), "Txtpro")->text(), "PROP01");
    w->Grid3_Pick(1);
    EXPECT_EQ(screenWidget<QComboBox>(w.get(), "CmbSegment")->currentText(), "FO");
    EXPECT_EQ(screenWidget<QComboBox>(w.get(), "CmbFlag")->currentText(), "Y");

    screenWidget<QComboBox>(w.get(), "CmbAllSeqSeg")->setCurrentText("MCX");
    screenWidget<QComboBox>(w.get(), "CmbSeq")->setCurrentText("4");
    click(w.get(), "Command9");
    w->Grid4_Pick(1);
    EXPECT_EQ(screenWidget<QComboBox>(w.get(), "CmbAllSeqSeg")->currentText(), "MCX");
    EXPECT_EQ(screenWidget<QComboBox>(w.get(), "CmbSeq")->currentText(), "4");

    screenWidget<QComboBox>(w.get(), "Combo2")->setCurrentText("CM");
    box(w.get(), "Text5")->setText("100");
    box(w.get(), "Text4")->setText("50");
    click(w.get(), "Command12");
    EXPECT_EQ(screenWidget<ReportGrid>(w.get(), "Grid5")->cellText(0, 4), "N_FUND");
    EXPECT_EQ(screenWidget<ReportGrid>(w.get(), "Grid5")->rows(), 2);
    EXPECT_EQ(ui().messageTexts(), (QStringList{"Repledge Account Successfully Updated", "Self Account Successfully Updated",
                                                "Allocation Sequence Successfully Updated", "PRO Account Successfully Updated"}));

    // "Refesh All": cash boxes 0, repledge boxes empty, lists back; Self CC texts and PRO stay.
    w->amountBox("FO_CASH")->setText("5");
    w->Grid2_Pick(1);
    click(w.get(), "Command11");
    EXPECT_EQ(w->amountBox("FO_CASH")->text(), "0");
    EXPECT_EQ(box(w.get(), "TxtCmNsdl")->text(), "");
    EXPECT_EQ(screenWidget<QComboBox>(w.get(), "CmbAllSeqSeg")->currentText(), "CM");
    EXPECT_EQ(box(w.get(), "Txtpro")->text(), "PROP01");
    EXPECT_EQ(box(w.get(), "Text5")->text(), "100");
}

TEST_P(FundEntry, SavesNeedTheOpenersRights)
{
    s().gUserRights = std::make_shared<const UserRights>(QHash<QString, QString>{{"dal_rep", "01000"}});
    auto w = open();
    ASSERT_NE(w, nullptr);
    click(w.get(), "Command2");
    click(w.get(), "Command7");
    EXPECT_EQ(ui().messageTexts(),
              (QStringList{"You have no right to save in this screen!", "You have no right to save in this screen!"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.CASH_ALLOCATE").toInt(), 0);
    s().gUserRights = std::make_shared<const UserRights>(QHash<QString, QString>{{"dal_rep", "00000"}});
    w.reset();
    ui().clearShown();
    EXPECT_EQ(openFundEntrySave(s(), "dal_rep", nullptr), nullptr);
    EXPECT_EQ(ui().messageTexts(), QStringList{"You have no right to view the masters in this screen!"});
}

TAMVEX_ON_ENGINES(FundEntry);
