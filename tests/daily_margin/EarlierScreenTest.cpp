// The earlier Margin Detail screen offscreen: its menu "MARGIN Calc" opens the current screen
// beside it; its own file names and SETTNO; its Calc lists what the current screen shows too.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "daily_collateral/DailyFixture.h"
#include "daily_collateral/ScreenControls.h"
#include "daily_margin/DailyMarginScreen.h"
#include "daily_margin/DailyMarginTables.h"
#include "platform/ui/ReportGrid.h"

namespace tamvex::test {
namespace {

TEST(EarlierExportFile, NcdexWithoutTheTimeNcomUnchanged)
{
    EXPECT_EQ(dmargin::earlierExportFile(QStringLiteral("NCDEX"), QStringLiteral("14-06-2024"), QStringLiteral("M9")),
              QStringLiteral("C:\\M9_MGN_14062024.CSV"));
    EXPECT_EQ(dmargin::earlierExportFile(QStringLiteral("NFO"), QStringLiteral("14-06-2024"), QString()),
              QStringLiteral("C:\\F_MRG_TM_14062024_01.CSV"));
    EXPECT_FALSE(dmargin::earlierExportFile(QStringLiteral("NCOM"), QStringLiteral("14-06-2024"), QString()));
    EXPECT_FALSE(dmargin::earlierExportFile(QStringLiteral("BCOM"), QStringLiteral("14-06-2024"), QString()));
}

class EarlierScreenTest : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        dmargin::ensureDailyMarginTables(s());
    }
    void TearDown() override
    {
        for (const char* name : {"MARGIN_CALC_N", "MARGIN_CALC"})
            if (QWidget* w = visibleWindow(name)) delete w;
        DailyDbTest::TearDown();
    }
};

TEST_P(EarlierScreenTest, OpensTheCurrentScreenAndCalculatesTheEarlierWay)
{
    insert(QStringLiteral("SYSADM.SETTFILE"), {"SETTNO", "PERIODFROM"}, {{QStringLiteral("NG2024115"), d("2024-06-14")}});
    insert(QStringLiteral("SYSADM.PARTYMST"), {"PAR_CODE", "PAR_NAME", "GROUPCODE", "GROUPLEVEL1"},
           {{QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("Sundry Debtors/Creditors"), QStringLiteral("Sundry Debtors")}});
    insert(QStringLiteral("SYSADM.FOMARGIN"), {"WDATE", "CLIENTCD", "ACTUALCODE", "EXCHANGE", "INITMARGIN", "MTMVALUE", "TOTALMGN"},
           {{d("2024-06-14"), QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("NSE"), 100.0, 0.0, 120.0}});

    QWidget* earlier = dmargin::openEarlierMargin(s(), nullptr);
    ASSERT_TRUE(earlier);
    EXPECT_EQ(earlier->objectName(), QStringLiteral("MARGIN_CALC"));
    EXPECT_EQ(earlier->windowTitle(), QStringLiteral("Margin Detail"));
    auto* date = earlier->findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* settNo = earlier->findChild<QLineEdit*>(QStringLiteral("Text6"));
    settNo->clear();
    // A day without margins or balances: said so, not "Succesfully calc".
    date->setText(QStringLiteral("13-06-2024"));
    earlier->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(messages().last(), QStringLiteral("No client has a margin or a balance on 13-06-2024: nothing was calculated."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SYSADM.MARGIN_DEPOSIT")), 0);
    date->setText(QStringLiteral("14-06-2024"));
    QMetaObject::invokeMethod(earlier, "Text1_LostFocus");
    EXPECT_TRUE(settNo->text().isEmpty());  // typed here, never looked up

    earlier->findChild<QPushButton*>(QStringLiteral("Command1"))->click();  // Calc
    EXPECT_EQ(messages().last(), QStringLiteral("Succesfully calc\n\n1 margin row(s) and 0 client balance(s) of 14-06-2024"));
    auto* grid = earlier->findChild<ReportGrid*>(QStringLiteral("Grid1"));
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(1, 2), QStringLiteral("NSE"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SYSADM.MARGIN_DEPOSIT WHERE INIT = 120")), 1);  // NSE: its total margin

    // NCOM keeps the file name and has no reporting file on this screen.
    auto* exchange = earlier->findChild<QComboBox*>(QStringLiteral("Combo1"));
    auto* file = earlier->findChild<QLineEdit*>(QStringLiteral("Text5"));
    file->setText(QStringLiteral("C:\\KEEP.CSV"));
    exchange->setCurrentText(QStringLiteral("NCOM"));
    QMetaObject::invokeMethod(earlier, "Combo1_Click");
    EXPECT_EQ(file->text(), QStringLiteral("C:\\KEEP.CSV"));
    earlier->findChild<QPushButton*>(QStringLiteral("Command7"))->click();
    EXPECT_EQ(messages().last(), QStringLiteral("No reporting file layout for exchange NCOM."));

    // "MARGIN Calc": the current screen beside it, listing the same rows.
    earlier->findChild<QAction*>(QStringLiteral("mr_cal"))->trigger();
    QApplication::processEvents();
    QWidget* current = visibleWindow("MARGIN_CALC_N");
    ASSERT_TRUE(current);
    EXPECT_TRUE(earlier->isVisible());
    current->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("14-06-2024"));
    current->findChild<QPushButton*>(QStringLiteral("Command2"))->click();  // Show
    EXPECT_EQ(current->findChild<ReportGrid*>(QStringLiteral("Grid1"))->rows(), 2);
    QMetaObject::invokeMethod(current, "Text1_LostFocus");
    EXPECT_EQ(current->findChild<QLineEdit*>(QStringLiteral("Text6"))->text(), QStringLiteral("NG2024115"));

    // Esc closes each window; the other stays.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(current, &esc);
    QApplication::processEvents();
    EXPECT_FALSE(visibleWindow("MARGIN_CALC_N"));
    EXPECT_TRUE(visibleWindow("MARGIN_CALC"));
}

INSTANTIATE_TEST_SUITE_P(Engines, EarlierScreenTest, ::testing::ValuesIn(enginesUnderTest()), engineParamName);

}  // namespace
}  // namespace tamvex::test
