// "Client EOD" offscreen: opened from the main menu, its load (PARA's codes, the firm
// switches, the tables), the date box's settlements, rate date and previous bill date, the
// "Not Fund Allocated" switch, the satellite menus, and Calc's refusals and single
// transaction; on both engines.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/LoginTestHelpers.h"
#include "core/schema/ParaOptions.h"
#include "core/screen/ScreenSupport.h"
#include "core/shell/MainWindow.h"
#include "core/shell/MenuRegistry.h"
#include "daily_collateral/DailyFixture.h"
#include "daily_collateral/ScreenControls.h"
#include "daily_collateral/client_eod/calc/ClientEodCalc.h"
#include "daily_collateral/client_eod/ClientEodScreen.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/screens/DailyCollateralScreens.h"
#include "platform/db/Catalog.h"
#include "platform/ui/ReportGrid.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;
using tamvex::test::LoginDbTest;
using tamvex::test::screenWidget;
using tamvex::test::visibleWindow;

class ClientEodWindow : public DailyDbTest {
protected:
    std::unique_ptr<ClientEodScreen> open()
    {
        auto* w = qobject_cast<ClientEodScreen*>(openClientEod(s(), nullptr));
        if (!w) return nullptr;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return std::unique_ptr<ClientEodScreen>(w);
    }
    QLineEdit* box(QWidget* w, const char* name) { return screenWidget<QLineEdit>(w, name); }
    QCheckBox* check(QWidget* w, const char* name) { return screenWidget<QCheckBox>(w, name); }
    QPushButton* button(QWidget* w, const char* name) { return screenWidget<QPushButton>(w, name); }
    const QDate day = d("2024-06-14");
};

TEST_P(ClientEodWindow, LoadDateBoxAndSwitches)
{
    ensureParaOptions(s());
    db().exec("INSERT INTO SYSADM.PARA (PRO_CLIENT) VALUES ('PRO1,PRO2')");
    insert("SYSADM.SETTFILE", {"SETTNO", "PERIODFROM"},
           {{"NG2024111", d("2024-06-12")}, {"NG2024112", d("2024-06-13")}, {"BG2024111", d("2024-06-12")}});
    insert("SYSADM.FOBILL", {"BDATE"}, {{d("2024-06-12")}, {d("2024-06-14")}});
    auto w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
    EXPECT_EQ(w->windowTitle(), "Client EOD");
    EXPECT_EQ(box(w.get(), "Text1")->text(), "15-06-2024");
    EXPECT_EQ(box(w.get(), "Text2")->text(), "PRO1,PRO2");
    EXPECT_EQ(screenWidget<QComboBox>(w.get(), "Combo2")->currentText(), "NCL");
    EXPECT_EQ(screenWidget<QComboBox>(w.get(), "Combo1")->currentText(), "BOTH");
    EXPECT_FALSE(check(w.get(), "Check6")->isChecked());
    EXPECT_EQ(button(w.get(), "Command6")->text(), "E&xport ");
    Catalog catalog(db());
    for (const char* t : {"ALLOCATION_COLL_MRG", "ALLOCATION_COLL_MRG_1", "ALLOCATION_COLL_MRG_2", "ALLOCATION_COLL_PRO",
                          "ALLOCATION_COLL_PRO_1", "LATEST_MARGIN", "COLL_MARGIN", "EN_SA", "EN_NMASS", "EN_ASMOTM", "SELFCC"})
        EXPECT_TRUE(catalog.tableExists("SYSADM", t)) << t;
    EXPECT_TRUE(catalog.columnExists("SYSADM", "ALLOCATION_COLL_MRG", "CLR_BAL"));
    EXPECT_TRUE(catalog.columnExists("SYSADM", "PARA", "MARGIN_INCR_PER"));

    // Leaving the box: the settlements before the day's, the rate date, the previous bill.
    box(w.get(), "Text1")->setText("140624");
    w->Text1_LostFocus();
    EXPECT_EQ(box(w.get(), "Text1")->text(), "14-06-2024");
    EXPECT_EQ(screenWidget<QComboBox>(w.get(), "Combo5")->currentText(), "NG2024111");
    EXPECT_EQ(screenWidget<QComboBox>(w.get(), "Combo4")->currentText(), "BG2024111");
    EXPECT_EQ(w->rateDate(), d("2024-06-12"));
    EXPECT_EQ(box(w.get(), "Text9")->text(), "12-06-2024");
    std::optional<ClientEodOptions> o = w->calcOptions();
    ASSERT_TRUE(o);
    EXPECT_EQ(o->date, day);
    EXPECT_EQ(o->rateDate, d("2024-06-12"));
    EXPECT_EQ(o->proClients, (QStringList{"PRO1", "PRO2"}));
    EXPECT_FALSE(o->nmass);

    // "Not Fund Allocated" switches Calc off and on.
    check(w.get(), "Check8")->click();
    EXPECT_FALSE(button(w.get(), "Command1")->isEnabled());
    check(w.get(), "Check8")->click();
    EXPECT_TRUE(button(w.get(), "Command1")->isEnabled());

    // "MASTER" opens the collateral master.
    screenWidget<QAction>(w.get(), "MAST")->trigger();
    QWidget* master = visibleWindow("COLLETERAL_MASTER");
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->windowTitle(), "Colleteral Master");
    master->close();

    // The firm Fenw opens with "Clear Bal with EPI" ticked.
    s().gCompanyName = "FENWICK SECURITIES";
    auto fenw = open();
    EXPECT_TRUE(check(fenw.get(), "Check6")->isChecked());
}

TEST_P(ClientEodWindow, CalcInOneTransactionThenShowAndExport)
{
    tamvex::test::calcPrerequisites(s(), db(), day);
    auto w = open();
    ASSERT_NE(w, nullptr);
    box(w.get(), "Text1")->setText("14-06-2024");
    insert("SYSADM.PARTYMST", {"PAR_CODE", "GROUPCODE"}, {{"C1", "Sundry Debtors/Creditors"}});

    // No latest margins of the date: named with the run that fills them, nothing changed.
    ui().clearShown();
    button(w.get(), "Command1")->click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().contains("LATEST_MARGIN holds no rows of 14-06-2024")) << messages().front().toStdString();

    insert("SYSADM.LATEST_MARGIN", {"WDATE", "CODE", "SEGMENT", "MARGIN"}, {{day, "C1", "CM", 100.0}});
    insert("SYSADM.CASH_ALLOCATE_COLL", {"WDATE", "CM_NONFUNDED_BG"}, {{day, 10.0}});
    insert("SYSADM.UCC_CODE", {"CODE", "SEG", "TDATE", "ACTIVE"}, {{"C1", "FO", day, "Y"}});
    insert("SYSADM.UCC_SEGMENT", {"CODE", "SEG"}, {{"C1", "CM"}});
    db().exec("INSERT INTO SYSADM.PARA (MARGIN_INCR_PER) VALUES (10)");
    // A step that fails after the first ones ran: every step is undone.
    insert("SYSADM.REPLEDGE_ACCOUNT", {"FO_NSDL"}, {{"R1"}, {"R2"}});
    ClientEodOptions o = *w->calcOptions();
    o.marginIncrement = 10;
    EXPECT_ANY_THROW(runClientEodCalc(s(), o));
    EXPECT_TRUE(db().scalar("SELECT MARGIN_P FROM SYSADM.LATEST_MARGIN").isNull());
    EXPECT_EQ(db().scalar("SELECT ACTIVE FROM SYSADM.UCC_CODE").toString(), "Y");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_COLL_NETBAL"), 0);

    // The whole run, then "Done ": the raised margins, the registrations, each step's rows.
    db().exec("DELETE FROM SYSADM.REPLEDGE_ACCOUNT");
    ui().clearShown();
    auto w2 = open();  // the increment is read at load
    box(w2.get(), "Text1")->setText("14-06-2024");
    button(w2.get(), "Command1")->click();
    EXPECT_EQ(messages(), QStringList{"Done "});
    EXPECT_DOUBLE_EQ(db().scalar("SELECT MARGIN_P FROM SYSADM.LATEST_MARGIN").toDouble(), 110);
    EXPECT_EQ(db().scalar("SELECT ACTIVE FROM SYSADM.UCC_CODE").toString(), "N");
    EXPECT_DOUBLE_EQ(db().scalar("SELECT MARGIN FROM SYSADM.EN_COLL_NETBAL WHERE CODE = 'C1'").toDouble(), 110);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT CM_A FROM SYSADM.ALLOCATION_COLL_PRO").toDouble(), 10);  // an empty list: every code the firm's
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.ALLOCATION_COLL_MRG WHERE WDATE = :D", {{"D", day}}), 1);

    // Show lists the date's client collateral; Export writes it, refused once the date changed.
    ui().clearShown();
    button(w2.get(), "Command2")->click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
    EXPECT_GT(screenWidget<ReportGrid>(w2.get(), "Grid1")->rows(), 1);
    box(w2.get(), "Text1")->setText("13-06-2024");
    button(w2.get(), "Command6")->click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().contains("press Show again")) << messages().front().toStdString();
    box(w2.get(), "Text1")->setText("14-06-2024");
    ui().clearShown();
    button(w2.get(), "Command6")->click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().startsWith("File Successfully Exported : ")) << messages().front().toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(s().programFolder()).filePath("Margin_14062024.xlsx")));

    // "NMASS Calc": the first steps and the NMASS calculation only.
    db().exec("DELETE FROM SYSADM.EN_COLL_NETBAL");
    db().exec("UPDATE SYSADM.LATEST_MARGIN SET MARGIN_P = NULL");
    check(w2.get(), "Check4")->click();
    ui().clearShown();
    button(w2.get(), "Command1")->click();
    EXPECT_EQ(messages(), QStringList{"Done "});
    EXPECT_DOUBLE_EQ(db().scalar("SELECT MARGIN_P FROM SYSADM.LATEST_MARGIN").toDouble(), 110);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_COLL_NETBAL"), 0);
}

TEST_P(ClientEodWindow, CommodityCalcRunsTheCommoditySteps)
{
    tamvex::test::calcPrerequisites(s(), db(), day);
    s().gDbMode = "COM";
    auto w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(screenWidget<QComboBox>(w.get(), "Combo2")->currentText(), "MCX");
    insert("SYSADM.LATEST_MARGIN", {"WDATE", "CODE", "SEGMENT", "MARGIN"}, {{day, "F1", "MCX", 100.0}});
    insert("SYSADM.CASH_ALLOCATE_COLL", {"WDATE", "MCX_NONFUNDED_BG", "MCX_CASH"}, {{day, 30.0, 50.0}});
    insert("SYSADM.PARA", {"EXCHANGE", "NSETRDID"}, {{"MCX", "T77"}});
    box(w.get(), "Text1")->setText("14-06-2024");
    ui().clearShown();
    button(w.get(), "Command1")->click();
    EXPECT_EQ(messages(), QStringList{"Done "});
    EXPECT_DOUBLE_EQ(db().scalar("SELECT MARGIN_P FROM SYSADM.LATEST_MARGIN").toDouble(), 100);
    EXPECT_EQ(db().scalar("SELECT CLIENTCD FROM SYSADM.ALLOCATION_COLL_PRO").toString(), "T77");
    EXPECT_DOUBLE_EQ(db().scalar("SELECT MCX_CASH_B FROM SYSADM.ALLOCATION_COLL_PRO").toDouble(), 0);  // 30 guarantee, 50 cash, 20 short
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_COLL_NETBAL"), 0);  // the capital market's step
}

TAMVEX_ON_ENGINES(ClientEodWindow);

class ClientEodMenu : public LoginDbTest {};

TEST_P(ClientEodMenu, OpensFromTheMainMenu)
{
    para();
    capUser("ADMIN", "S3CRET", "00");
    MenuRegistry registry;
    registerCoreScreens(registry);
    registerDailyCollateralScreens(registry);
    auto window = std::make_unique<Main>(s(), registry);
    window->show();
    screenWidget<QGroupBox>(window.get(), "Frame3")->show();
    screenWidget<QLineEdit>(window.get(), "Text4")->setText("ADMIN");
    screenWidget<QLineEdit>(window.get(), "Text5")->setText("S3CRET");
    screenWidget<QPushButton>(window.get(), "Command3")->click();
    QApplication::processEvents();
    ASSERT_TRUE(window->menuControl("cl_eod")->isEnabled());
    window->menuControl("cl_eod")->trigger();
    QApplication::processEvents();
    QWidget* w = visibleWindow("Client_Coll_EOD");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Client EOD");
    window.reset();
}

TAMVEX_ON_ENGINES(ClientEodMenu);
