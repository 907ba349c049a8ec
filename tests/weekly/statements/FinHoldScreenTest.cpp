// The screen "Financial and Holding Format" offscreen: opened from its menu entry after
// login, its load, the date and code boxes, Save and the remembered options, Export with
// its message, and the rights.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "../../core/LoginTestHelpers.h"
#include "../exports/ExportFixture.h"
#include "core/schema/shared_tables/HoldingParameterTable.h"
#include "core/shell/MainWindow.h"
#include "core/shell/rights/MenuRights.h"
#include "core/screen/DateBoxes.h"
#include "core/shell/ScreenSettings.h"
#include "weekly/exports/ActiveClients.h"
#include "weekly/statements/FinHoldScreen.h"

namespace tamvex::test {
namespace {

using statements::FIN_HOLD;

class FinHoldScreen : public LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        s().gCompanyName = "MERIDIAN STOCK BROKING PVT LTD";
        s().gDbMode = "CAP";
        Db& d = db();
        insertRow(d, "PARA", {{"COMPANY", "MERIDIAN STOCK BROKING PVT LTD"}});
        insertRow(d, "PARAMETERS", {{"COMP_OFF_NAME", "SMITA KULKARNI"}});
        insertRow(d, "STNMAST", {{"STN_CODE", "N"}, {"SEBINO", "INZ000123456"}});
        insertRow(d, "PARTYMST", {{"PAR_CODE", "C001"}, {"PAR_NAME", "ASHA MEHTA"}, {"GROUPLEVEL1", "Sundry Debtors/Creditors"}});
        insertRow(d, "PARTYMST", {{"PAR_CODE", "C002"}, {"PAR_NAME", "KIRAN JOSHI"}, {"GROUPLEVEL1", "HNI"}});
        insertRow(d, "PARTYTRN", {{"PARTY_CD", "C001"}, {"WDATE", day(2024, 4, 2)}, {"DEBIT", 100.0}, {"BILLNO", "JV1"}});
        allow("01111");
    }
    void TearDown() override
    {
        screen_.reset();
        LoginDbTest::TearDown();
    }
    void allow(const QString& sectype)
    {
        s().gUserRights = std::make_shared<UserRights>(QHash<QString, QString>{{"fin_ros", sectype}});
    }
    FIN_HOLD& open()
    {
        screen_.reset(static_cast<FIN_HOLD*>(statements::openFinHold(s(), nullptr)));
        if (!screen_) throw std::logic_error("the screen did not open");
        return *screen_;
    }
    Shown last() { return ui().messages.empty() ? Shown{} : ui().messages.back(); }
    QString capFolder() { return QDir(s().programFolder()).filePath("CAP/30042024"); }

    std::unique_ptr<FIN_HOLD> screen_;
};

TEST_P(FinHoldScreen, OpensFromItsMenuEntryAfterLogin)
{
    para();
    capUser("ADMIN", "S3CRET", "00");
    MenuRegistry registry;
    registerStatementScreens(registry);
    Main window(s(), registry);
    window.show();
    window.findChild<QGroupBox*>("Frame3")->show();
    window.findChild<QLineEdit*>("Text4")->setText("ADMIN");
    window.findChild<QLineEdit*>("Text5")->setText("S3CRET");
    window.findChild<QPushButton*>("Command3")->click();
    QApplication::processEvents();
    ASSERT_TRUE(window.menuControl("fin_ros")->isEnabled());
    window.menuControl("fin_ros")->trigger();
    QApplication::processEvents();
    FIN_HOLD* screen = window.findChild<FIN_HOLD*>("FIN_HOLD");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->windowTitle(), "Financial and Holding Format");
    screen->Text1->setText("01-04-2024");
    screen->Text2->setText("30-04-2024");
    screen->Command6->click();
    EXPECT_EQ(last(), (Shown{"Successfully Generated " + QDir::toNativeSeparators(capFolder()) + "\n\n1 client statement(s) written",
                             "Message", Icon::Information}));
    EXPECT_TRUE(QFile::exists(QDir(capFolder()).filePath("Fin_30042024_C001.html")));
    EXPECT_TRUE(QFile::exists(QDir(capFolder()).filePath("ROS_30042024_C001.html")));
    // The code boxes keep what the user typed (nothing).
    EXPECT_EQ(screen->Text5->text(), "");
    EXPECT_EQ(screen->Text6->text(), "");
    screen->Command4->click();
    QApplication::processEvents();
    EXPECT_FALSE(window.findChild<FIN_HOLD*>("FIN_HOLD"));
}

TEST_P(FinHoldScreen, LoadFillsItsListsPanelsAndRememberedOptions)
{
    ensureTable(s(), kHoldPara);
    db().exec("INSERT INTO SYSADM.HOLD_PARA (COLL, N_CPOOL, M_NPOOL) VALUES ('COLL1', 'NCP1', 'MNP1')");
    FIN_HOLD& f = open();
    EXPECT_EQ(f.Combo3->currentText(), "Sundry Debtors/Creditors");
    EXPECT_EQ(f.Combo3->count(), 2);
    EXPECT_EQ(f.Text12->text(), "COLL1");
    EXPECT_EQ(f.Text18->text(), "NCP1");
    EXPECT_EQ(f.Text19->text(), "MNP1");
    EXPECT_EQ(f.Text30->text(), "NCL");
    EXPECT_EQ(f.Text32->text(), "MCXCCL");
    EXPECT_EQ(f.Text34->text(), "");
    EXPECT_FALSE(f.Text4->isVisibleTo(&f));
    EXPECT_EQ(s().gClientPostingDate, "Y");
    EXPECT_EQ(s().gIgnCustCode, "N");

    // Save: the names and the ticked options, brought back by the next opening.
    f.Text30->setText("NSCCL");
    f.Text34->setText("ICCL");
    f.Check4->setChecked(true);
    f.Check11->setChecked(true);
    f.Check7->setCheckState(Qt::PartiallyChecked);
    f.Command7->click();
    EXPECT_EQ(last(), (Shown{"Apply Setting created.", applicationTitle(), Icon::Information}));
    EXPECT_EQ(screenSetting(db(), "SYSADM", "FIN_HOLD", "VEVEVED"), (QStringList{"Check4", "Check11"}));
    FIN_HOLD& g = open();
    EXPECT_EQ(g.Text30->text(), "NSCCL");
    EXPECT_EQ(g.Text34->text(), "ICCL");
    EXPECT_TRUE(g.Check4->isChecked());
    EXPECT_TRUE(g.Check11->isChecked());
    EXPECT_FALSE(g.Check7->isChecked());

    // The firm Pelko sees the start of the one-year window.
    s().gCompanyName = "PELKO FINANCE";
    EXPECT_TRUE(open().Text4->isVisibleTo(screen_.get()));
}

TEST_P(FinHoldScreen, OpensOnTheLastTradingDay)
{
    db().exec("INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_DATE, TRN_SETTNO, TRN_QTY) VALUES ('C001', :D, 'N1', 1),"
              " ('C001', :L, 'N2', 1)",
              {{"D", s().today().addDays(-3)}, {"L", s().today().addDays(2)}});
    FIN_HOLD& f = open();
    EXPECT_EQ(f.Text1->text(), kit::dateText(s().today().addDays(-3)));
    EXPECT_EQ(f.Text2->text(), kit::dateText(s().today().addDays(-3)));
    EXPECT_EQ(f.Text4->text(), kit::dateText(exports::yearAgo(s().today().addDays(-3))));
}

TEST_P(FinHoldScreen, DateAndCodeBoxes)
{
    FIN_HOLD& f = open();
    f.Text1->setText("29022024");
    f.Text1_LostFocus();
    EXPECT_EQ(f.Text1->text(), "29-02-2024");
    EXPECT_EQ(f.Text4->text(), "28-02-2023");
    f.Text1->setText("");
    f.Text1_LostFocus();
    EXPECT_EQ(f.Text4->text(), "28-02-2023");
    f.Text2->setText("30-04-2024");
    f.Text2_LostFocus();
    EXPECT_EQ(f.Text3->text(), "30-04-2024");
    f.Text5->setText("C001");
    f.Text5_LostFocus();
    EXPECT_EQ(f.Text6->text(), "C001");

    // Export refuses a period without dates, naming the first.
    ui().clearShown();
    f.Command6->click();
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"From Date is Missing!", "Validate", Icon::Information}}));
}

TEST_P(FinHoldScreen, Rights)
{
    allow("00000");
    EXPECT_EQ(statements::openFinHold(s(), nullptr), nullptr);
    EXPECT_EQ(last().text, "You have no right to view this screen.");
    allow("01000");
    FIN_HOLD& f = open();
    f.Command7->click();
    EXPECT_EQ(last(), (Shown{"You have no right to save on this screen.", "Validate", Icon::Information}));
    allow("01111");
    db().exec("DELETE FROM SYSADM.PARTYMST");  // nothing to export: said so
    f.Text1->setText("01-04-2024");
    f.Text2->setText("30-04-2024");
    f.Command6->click();
    EXPECT_EQ(last(), (Shown{"No data to export for 01-04-2024 to 30-04-2024", "Validate", Icon::Information}));
}

TAMVEX_ON_ENGINES(FinHoldScreen);

}  // namespace
}  // namespace tamvex::test
