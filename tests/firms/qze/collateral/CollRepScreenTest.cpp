// The COLL REP screen opened from its menu: the date checked before a rebuild, the settlement
// pair of the date, the branch view and its details, the margin view, the export.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "firms/FirmsScreens.h"
#include "firms/qze/collateral/CollateralReportScreen.h"
#include "platform/ui/DetailWindow.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"
#include "support/MenuScreens.h"
#include "support/Printers.h"
#include "support/TableRows.h"

namespace tamvex::test::coll_screen_test {
namespace {

class CollRepScreen : public MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerFirmsScreens(registry); }
    void loggedIn() override
    {
        const Binds d{{"A", s().today().addDays(-3)}};
        db().exec("INSERT INTO SYSADM.BRANCHMST (CODE, NAME) VALUES ('B2', 'TWO'), ('B1', 'ONE')");
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, BRANCHIND, GROUPCODE, GROUPLEVEL1, MARGINACCOUNT, FOLINKCODE) VALUES"
                  " ('B1BR', 'BRANCH ONE', 'B1', 'Sundry Debtors/Creditors', 'Sundry Debtors/Creditors', 'B1BMC', 'B1FO')");
        db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, DEBIT, CREDIT, SEGMENT, BILLNO, CONTROLNO) VALUES"
                  " ('B1BMC', :A, 0, 1000, 'NSE', NULL, 1), ('B1BMC', :A, 0, 500, 'NSE', 'FDR', 2), ('B1FO', :A, 0, 70, 'NFO', NULL, 3)",
                  d);
        db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME, ISINCODE) VALUES ('S1', 'SCRIP ONE', 'INE1')");
        db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM) VALUES ('NN2024001', :A)", d);
        db().exec("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RATE_SETTNO, CLOS, RATE_VAR) VALUES ('S1', 'NN2024001', 50, 10)");
        db().exec("INSERT INTO SYSADM.DEMATLGR (CLIENTTO, TRXTYPE, SCRIPCD, DEBIT, CREDIT, DDATE, SETTNO) VALUES"
                  " ('B1BMC', 'B', 'S1', 10, 0, :A, 'N1'), ('B1FO', 'B', 'S1', 2, 0, :A, 'N1')",
                  d);
    }
};

TEST_P(CollRepScreen, RebuildsShowsDrillsAndExports)
{
    QWidget* w = openFromMenu("col_r", "COLL_REP");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "COLL REP");
    auto* screen = static_cast<COLL_REP*>(w);
    auto* date = control<QLineEdit>(*w, "Text1");
    auto* grid = control<ReportGrid>(*w, "Grid2");
    EXPECT_EQ(control<QComboBox>(*w, "Combo1")->currentText(), "Capital");
    EXPECT_EQ(control<QComboBox>(*w, "Combo2")->currentText(), "NSE");
    EXPECT_EQ(control<QComboBox>(*w, "Combo3")->itemText(0), "B1");
    EXPECT_EQ(date->text(), s().today().toString("dd-MM-yyyy"));

    // Show without a date is refused, naming the box, before anything is rebuilt.
    date->clear();
    control<QPushButton>(*w, "Command5")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Date is Missing!"});
    EXPECT_EQ(tableRows(db(), "SELECT COUNT(*) FROM SYSADM.COL_BAL"), QStringList{"0"});

    date->setText(s().today().toString("ddMMyyyy"));
    QMetaObject::invokeMethod(w, "Text1_LostFocus");
    EXPECT_EQ(date->text(), s().today().toString("dd-MM-yyyy"));
    EXPECT_EQ(control<QLineEdit>(*w, "Text3")->text(), "NN2024001");
    ui().clearShown();
    control<QPushButton>(*w, "Command5")->click();
    EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('|').toStdString();
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->cellText(0, 13), "BMC");
    EXPECT_EQ(grid->cellText(1, 13), "Cash");
    EXPECT_EQ(grid->cellText(2, 1), "B1BR");
    EXPECT_EQ(grid->cellText(2, 13).toDouble(), 1000);
    EXPECT_EQ(grid->cellText(2, 17).toDouble(), 2000);  // 1000 + 500 + 10 x 50
    EXPECT_EQ(grid->cellText(2, 18).toDouble(), 1550);  // 1000 + 500 + 50

    // The holdings behind BMC stock, with their totals; a cash column opens nothing.
    screen->Grid2_ButtonClick(2, 15);
    Detail_data& detail = Detail_data::sharedInstance(ui());
    EXPECT_TRUE(detail.isVisible());
    ASSERT_EQ(detail.Grid1->rows(), 4);
    EXPECT_EQ(detail.Grid1->cellText(1, 2), "SCRIP ONE");
    EXPECT_EQ(detail.Grid1->cellText(3, 1), "Net :");
    EXPECT_EQ(detail.Grid1->cellText(3, 7), "500.00");
    {
        // The totals row shows whole: its columns are as wide as its bold texts.
        QFont bold = detail.Grid1->font();
        bold.setBold(true);
        for (int c : {1, 7, 8})
            EXPECT_GE(detail.Grid1->columnWidth(c), QFontMetrics(bold).horizontalAdvance(detail.Grid1->displayText(3, c))) << c;
    }
    screen->Grid2_ButtonClick(2, 14);
    EXPECT_EQ(detail.Grid1->cellText(0, 8), "RUNBAL");
    EXPECT_EQ(detail.Grid1->rows(), 2);
    detail.close();
    screen->Grid2_ButtonClick(2, 13);
    EXPECT_FALSE(detail.isVisible());

    control<QPushButton>(*w, "Command6")->click();
    const QString file = QDir(s().programFolder()).filePath("COLL_DATA.xlsx");
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Exported : " + file);
    EXPECT_TRUE(QFileInfo::exists(file));

    // The margin view: the F&O link account of every account.
    control<QComboBox>(*w, "Combo1")->setCurrentText("Margin");
    control<QPushButton>(*w, "Command5")->click();
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(0, 3), "COLL_TYPE");
    EXPECT_EQ(grid->displayText(1, 4), "70.00");
    EXPECT_EQ(grid->displayText(1, 9), "100.00");
}

TAMVEX_ON_ENGINES(CollRepScreen);

}  // namespace
}  // namespace tamvex::test::coll_screen_test
