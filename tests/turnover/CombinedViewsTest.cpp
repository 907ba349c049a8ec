// The Combine Report's View with the report with charges (COMBINE ticked, as it opens) and
// the horizontal report: their rows under the titles, the horizontal " Net : " row, and the
// Validate message naming the missing currency link.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "ChargesFixture.h"
#include "core/session/UserRights.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"
#include "turnover/combined/TurnoverScreen.h"

using namespace tamvex;
using namespace tamvex::turnover;
using tamvex::test::control;

class CombinedViews : public test::ChargesDbTest {
protected:
    void SetUp() override
    {
        ChargesDbTest::SetUp();
        s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
        cash("SYSADM.TRNMAST", "C1", "NN24115", "NN", 10, 100, 5);
        row("SYSADM.DELV100", {{"CLIENTCD", "C1"}, {"TDATE", kDay}, {"SETTNO", "NN24115"}, {"STTAMT", 4}});
    }
    void view(FrmTurnoverBrokCombined& screen)
    {
        control<QLineEdit>(screen, "txtFromDate")->setText("14-06-2024");
        control<QLineEdit>(screen, "txtToDate")->setText("14-06-2024");
        control<QComboBox>(screen, "CmdReportType")->setCurrentText("Client Wise");
        screen.Command1_Click();
    }
};

TEST_P(CombinedViews, ViewRunsTheReportWithChargesOrTheHorizontalReport)
{
    db().exec("INSERT INTO SYSTEM.DBMAST (EXCHANGE, SEP_DB, DBNAME) VALUES ('NCUR', 'Y', 'CURR')");
    FrmTurnoverBrokCombined screen(s());
    view(screen);
    auto* grid = control<ReportGrid>(screen, "Grid1");
    ASSERT_EQ(grid->rows(), 5) << ui().messageTexts().join("/").toStdString();
    EXPECT_EQ(grid->cols(), 1 + 3 + 42);
    EXPECT_EQ(grid->cellText(3, 1), "Exchange");
    EXPECT_EQ(grid->cellText(3, 4), "Jobb Buy Turn");
    EXPECT_EQ(grid->cellText(3, 45), "TOTAL GST");
    EXPECT_EQ(grid->cellText(4, 1), "NSE");
    EXPECT_EQ(grid->displayText(4, 4), "1000.00");
    EXPECT_EQ(grid->cellText(4, 22), "4");  // STTAMT_CM

    control<QCheckBox>(screen, "Check2")->click();
    control<QRadioButton>(screen, "Option2")->setChecked(true);
    view(screen);
    ASSERT_EQ(grid->rows(), 7) << ui().messageTexts().join("/").toStdString();  // the row, an empty row, the totals
    EXPECT_EQ(grid->cols(), 1 + 2 + 38);
    EXPECT_EQ(grid->cellText(3, 3), " NSE JOBB TURN ");
    EXPECT_EQ(grid->cellText(6, 1), " Net : ");
    EXPECT_EQ(grid->cellText(6, 3).toDouble(), 1000);
    EXPECT_EQ(grid->cellText(6, 40).toDouble(), 5);  // Total Brok
}

TEST_P(CombinedViews, WithoutTheCurrencyLinkTheDefaultViewNamesItAndCashRunsAnyway)
{
    FrmTurnoverBrokCombined screen(s());
    view(screen);
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_TRUE(ui().messages.back().text.contains("\"NCUR\"")) << ui().messages.back().text.toStdString();
    control<QComboBox>(screen, "CmbSegmentType")->setCurrentText("Cash");
    view(screen);
    EXPECT_EQ(control<ReportGrid>(screen, "Grid1")->cellText(4, 1), "NSE") << ui().messageTexts().join("/").toStdString();
}

TAMVEX_ON_ENGINES(CombinedViews);
