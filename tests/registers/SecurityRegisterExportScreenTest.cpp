// "Security Register" offscreen: Export(F7), its menu item and Email from the screen's boxes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/LoginTestHelpers.h"
#include "registers/RegistersScreens.h"
#include "support/Controls.h"
#include "support/InsertRow.h"
#include "support/TopWindows.h"

using namespace tamvex;
using tamvex::test::control;

class SecurityRegisterExportScreen : public test::LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        test::insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", "C1"}, {"PAR_NAME", "ONE"}, {"EMAILNO", "one@x.test"}});
        test::insertRow(db(), "SYSADM.SHAREMST", {{"SH_CODE", "S1"}, {"SH_NAME", "ALPHA LTD"}});
        test::insertRow(db(), "SYSADM.DEMATLGR",
                        {{"TRXTYPE", "C"}, {"CLIENTCD", "C1"}, {"SCRIPCD", "S1"}, {"DDATE", QDate(2024, 5, 5)}, {"CREDIT", 30}});
        registerRegistersScreens(registry_);
        window_ = std::make_unique<Main>(s(), registry_);
        logInAdministrator(*window_);
        s().gFinYearFromDate = QDate(2024, 4, 1);
        s().gFinYearToDate = QDate(2025, 3, 31);
        QApplication::processEvents();
        ui().clearShown();
    }
    void TearDown() override
    {
        test::closeWindowsBut(window_.get());
        window_.reset();
        LoginDbTest::TearDown();
    }
    QWidget* open()
    {
        window_->menuControl("SECREG")->trigger();
        QApplication::processEvents();
        return test::visibleTopWindow("FrmSecurityReg");
    }

    MenuRegistry registry_;
    std::unique_ptr<Main> window_;
};

TEST_P(SecurityRegisterExportScreen, ExportAndEmailWriteEachClientsFile)
{
    QWidget* screen = open();
    ASSERT_TRUE(screen);
    for (const char* c : {"Check1", "Check3", "Check8"}) EXPECT_TRUE(control<QCheckBox>(*screen, c)->isVisibleTo(screen)) << c;
    auto* path = control<QLineEdit>(*screen, "Text5");
    path->setText("");
    control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Export Path is Missing"});

    QTemporaryDir dir;
    path->setText(dir.path());
    control<QCheckBox>(*screen, "Check1")->setChecked(true);
    // A run that fails (a name Windows-1252 cannot hold) leaves the Client box as typed, so the
    // same run can resume; nothing is said of success.
    db().exec("UPDATE SYSADM.PARTYMST SET PAR_NAME = :N", {{"N", QString::fromUtf8("ONE ₹")}});
    ui().clearShown();
    control<QPushButton>(*screen, "Command3")->click();
    EXPECT_FALSE(ui().messageTexts().join('|').contains("Report Exported Successfully"));
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "");
    EXPECT_TRUE(QFile::exists(QDir(s().programFolder()).filePath("SecurityRegister.csv")));
    db().exec("UPDATE SYSADM.PARTYMST SET PAR_NAME = 'ONE'");
    ui().clearShown();
    control<QAction>(*screen, "m_export")->trigger();
    ASSERT_EQ(ui().messageTexts().size(), 1);
    EXPECT_TRUE(ui().messageTexts()[0].startsWith("Report Exported Successfully : " + dir.path())) << ui().messageTexts()[0].toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("C1/SecReg_31032025_C1.txt")));
    // The box is left as typed (empty: every client), so the next Export covers them all again.
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "");
    EXPECT_FALSE(QFile::exists(QDir(s().programFolder()).filePath("SecurityRegister.csv")));

    // Email without the mail settings sends nothing.
    ui().clearShown();
    control<QPushButton>(*screen, "Command6")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"SMTP Setting Not Completed"});
    EXPECT_FALSE(QFile::exists(dir.filePath("SecReg_31032025.csv")));
}

TAMVEX_ON_ENGINES(SecurityRegisterExportScreen);
