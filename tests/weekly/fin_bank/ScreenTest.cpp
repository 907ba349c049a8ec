// The screen "Financial and Bank Book Export" offscreen: opened from the main menu after a
// login, its controls by company and database, the date boxes, "Show" and "Export" with the
// remembered boxes, and the clearing member's path.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/LoginTestHelpers.h"
#include "core/schema/HoldingParameterTable.h"
#include "core/shell/MainWindow.h"
#include "platform/ui/ReportGrid.h"
#include "supervision/TableCreate.h"
#include "support/Controls.h"
#include "support/Printers.h"
#include "weekly/WeeklyScreens.h"
#include "weekly/fin_bank/FinBankScreen.h"

using namespace tamvex;
using tamvex::test::control;
using tamvex::test::LoginDbTest;

namespace {

class FinBankScreen : public LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        para();
        capUser("ADMIN", "S3CRET", "00");
        TABLECREATE(s());
        ensureTable(s(), kHoldPara);
        db().exec("INSERT INTO SYSADM.HOLD_PARA (MEM_PANNO) VALUES ('AAACM1234K')");
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, GROUPCODE, GROUPLEVEL1, ITAXNO) VALUES"
                  " ('C1', 'ANITA SHAH', 'Sundry Debtors/Creditors', 'Sundry Debtors/Creditors', 'AAAPC1111C')");
        db().exec("INSERT INTO SYSADM.DRCRCODE_MARGIN (WDATE, CODE, BAL) VALUES (:D, 'C1', 125.5)", {{"D", QDate(2024, 8, 12)}});
        registerWeeklyScreens(registry_);
        window_ = std::make_unique<Main>(s(), registry_);
        window_->show();
        control<QGroupBox>(*window_, "Frame3")->show();
        control<QLineEdit>(*window_, "Text4")->setText("ADMIN");
        control<QLineEdit>(*window_, "Text5")->setText("S3CRET");
        control<QPushButton>(*window_, "Command3")->click();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window_.get() && w->isWindow()) w->close();
        QApplication::processEvents();
        window_.reset();
        LoginDbTest::TearDown();
    }
    FIN_BANK* open()
    {
        window_->menuControl("finbank")->trigger();
        QApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* screen = qobject_cast<FIN_BANK*>(w); screen && screen->isVisible()) return screen;
        return nullptr;
    }
    void type(FIN_BANK& screen, const char* box, const QString& text)
    {
        control<QLineEdit>(screen, box)->setText(text);
        if (QString(box) == "Text1") screen.Text1_LostFocus();
        if (QString(box) == "Text2") screen.Text2_LostFocus();
    }

    MenuRegistry registry_;
    std::unique_ptr<Main> window_;
};

TEST_P(FinBankScreen, ShowAndExportFromTheMainMenu)
{
    ASSERT_TRUE(window_->menuControl("finbank")->isEnabled());
    FIN_BANK* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Financial and Bank Book Export");
    auto* exchange = control<QComboBox>(*screen, "Combo1");
    EXPECT_EQ(exchange->count(), 6);
    EXPECT_EQ(exchange->currentText(), "NSE");
    EXPECT_FALSE(control<QGroupBox>(*screen, "Frame1")->isVisible());
    EXPECT_FALSE(control<QCheckBox>(*screen, "Check2")->isVisible());
    EXPECT_TRUE(control<QCheckBox>(*screen, "Check3")->isVisible());
    EXPECT_TRUE(control<QCheckBox>(*screen, "Check6")->isChecked());
    EXPECT_EQ(screen->parameters().memberPan, "AAACM1234K");

    // Leaving the From box: the short form rewritten, the activity start a year earlier.
    type(*screen, "Text1", "290224");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "29-02-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text4")->text(), "28-02-2023");
    // Leaving the exchange on NSE unticks "UCC Code Only".
    control<QCheckBox>(*screen, "Check3")->setChecked(true);
    screen->Combo1_LostFocus();
    EXPECT_FALSE(control<QCheckBox>(*screen, "Check3")->isChecked());

    type(*screen, "Text1", "12-08-2024");
    type(*screen, "Text2", "13-08-2024");
    control<QCheckBox>(*screen, "Check6")->setChecked(false);
    control<QCheckBox>(*screen, "Check1")->setChecked(false);
    ui().clearShown();
    control<QPushButton>(*screen, "Command2")->click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(0, 1), "TRADING MEMBER PAN");
    EXPECT_EQ(grid->cellText(1, 7), "125.5");
    // Shown to the paisa, right-aligned; the file keeps the cell's own text.
    EXPECT_EQ(grid->displayText(1, 7), "125.50");
    EXPECT_TRUE(grid->columnAlignment(7) & Qt::AlignRight);
    EXPECT_FALSE(grid->columnNumeric(4));  // the PAN

    control<QPushButton>(*screen, "Command6")->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].text.endsWith("/AAACM1234K_CE_13082024.csv")) << ui().messages[0].text.toStdString();

    // Boxes changed since "Show": Export refuses.
    control<QRadioButton>(*screen, "Option5")->setChecked(true);
    ui().clearShown();
    control<QPushButton>(*screen, "Command6")->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");

    // The clearing member's files: the cash collateral file fills the grid.
    control<QRadioButton>(*screen, "Option4")->setChecked(true);
    control<QCheckBox>(*screen, "Check4")->setChecked(true);
    ui().clearShown();
    control<QPushButton>(*screen, "Command2")->click();
    // The fixture holds no collateral: the grid has its captions alone, and says so.
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"No data found for Fin Ledger NSE 12-08-2024 to 13-08-2024", "Validate",
                                                  Icon::Information}}));
    EXPECT_EQ(grid->cols(), 21);
    EXPECT_EQ(grid->cellText(0, 1), "Clearing Member ID (Assigned by CC)");
}

TEST_P(FinBankScreen, OpensOnTheLastTradingDay)
{
    const QDate today = s().today();
    for (const QDate& d : {today.addDays(-9), today.addDays(-2), today.addDays(3)})  // the last one is ahead of today
        db().exec("INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_DATE, TRN_SETTNO, TRN_QTY) VALUES ('C1', :D, 'N1', 1)", {{"D", d}});
    FIN_BANK* screen = open();
    ASSERT_TRUE(screen);
    const QString latest = today.addDays(-2).toString("dd-MM-yyyy");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), latest);
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), latest);
}

TEST_P(FinBankScreen, ShowWithoutADateSaysWhichBoxIsEmpty)
{
    FIN_BANK* screen = open();
    ASSERT_TRUE(screen);
    struct Case {
        const char *from, *to, *option, *said;
    };
    for (const Case& c : {Case{"", "", "Option4", "From Date is empty: nothing was shown"},
                          Case{"", "13-08-2024", "Option4", "From Date is empty: nothing was shown"},
                          Case{"12-08-2024", "", "Option4", "To Date is empty: nothing was shown"},
                          Case{"", "", "Option5", "From Date is empty: nothing was shown"},
                          Case{"12-08-2024", "", "Option5", "To Date is empty: nothing was shown"}}) {
        control<QLineEdit>(*screen, "Text1")->setText(c.from);
        control<QLineEdit>(*screen, "Text2")->setText(c.to);
        control<QRadioButton>(*screen, c.option)->setChecked(true);
        ui().clearShown();
        control<QPushButton>(*screen, "Command2")->click();
        EXPECT_EQ(ui().messages, (std::vector<Shown>{{c.said, "Validate", Icon::Information}})) << c.from << "|" << c.to << c.option;
        EXPECT_FALSE(control<ReportGrid>(*screen, "Grid1")->hasDataRows());
        // Nothing shown: Export has nothing to write.
        ui().clearShown();
        control<QPushButton>(*screen, "Command6")->click();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].title, "Validate");
    }
}

TEST_P(FinBankScreen, ClearingFirmSeesItsControls)
{
    db().exec("UPDATE SYSADM.PARA SET COMPANY = 'ZARVO CAPITAL'");
    s().gCompanyName = "ZARVO CAPITAL";
    FIN_BANK* screen = open();
    ASSERT_TRUE(screen);
    for (const char* name : {"Frame1", "Text3"}) EXPECT_TRUE(screen->findChild<QWidget*>(name)->isVisible()) << name;
    EXPECT_TRUE(control<QRadioButton>(*screen, "Option1")->isVisible());
    EXPECT_EQ(control<QComboBox>(*screen, "Combo2")->currentText(), "BSE");

    // Import without a file: the file box takes the focus back.
    ui().clearShown();
    control<QPushButton>(*screen, "Command3")->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "File Name is  Missing or Invalid!");
}

}  // namespace

TAMVEX_ON_ENGINES(FinBankScreen);
