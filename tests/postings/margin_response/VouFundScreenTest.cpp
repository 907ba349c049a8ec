// The fund voucher screen opened from its QZE menu entry: the settlement look-ups, Show and
// its CSV export, the instruction file, and an import with its posting.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "core/schema/shared_tables/ClientMoneyTables.h"
#include "platform/ui/ReportGrid.h"
#include "postings/PostingsScreens.h"
#include "postings/margin_response/VouFundScreen.h"
#include "support/Controls.h"
#include "support/MenuScreens.h"
#include "support/TableRows.h"

using namespace tamvex;
using tamvex::test::control;

class VouFundScreen : public test::MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerPostingsScreens(registry); }
};

TEST_P(VouFundScreen, ShowExportsAndImportFromTheMenu)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, MARGINACCOUNT, ACSTATUS) VALUES ('C1', 'CLIENT ONE', 'C1BMC', 'Enabled')");
    db().exec("INSERT INTO SYSADM.BANKDETAILS (CLIENTCODE, BANKACNO, BANK_MAND) VALUES ('C1', '12345678', 'Y')");
    db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, NSESETTNO, PERIODFROM, PAYINDATE) VALUES ('BR2024222', '2024222', '2024-06-14', '2024-06-18')");
    ensureQzeVou(s());
    db().exec("INSERT INTO SYSADM.QZE_VOU (WDATE, CLIENTCD, TYPE, DEBIT, CREDIT, ROW_ID) VALUES ('2024-06-14', 'C1BMC', 'DEPOSIT', 1500, 0, 1)");

    QWidget* screen = openFromMenu(kVouFundMenu, "Vou_Fund");
    ASSERT_TRUE(screen);
    EXPECT_EQ(control<QComboBox>(*screen, "Combo2")->currentText(), "NFO");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "15-06-2024");
    auto* vou = static_cast<Vou_Fund*>(screen);
    control<QLineEdit>(*screen, "Text1")->setText("140624");
    vou->Text1_LostFocus();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "14-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "BR2024222");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text6")->text(), "18-06-2024");

    // Export before any Show writes nothing.
    control<QPushButton>(*screen, "Command6")->click();
    EXPECT_FALSE(QFileInfo::exists(s().programFolder() + "/RESPONSE_DATA.csv"));
    EXPECT_TRUE(control<QCheckBox>(*screen, "Check3")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(*screen, "Check4")->isChecked());
    control<QPushButton>(*screen, "Command5")->click();
    auto* grid = control<ReportGrid>(*screen, "Grid2");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(0, 1), "BANKACNO1");
    EXPECT_EQ(grid->cellText(1, 1), "12345678");
    EXPECT_EQ(grid->cellText(1, 2), "C1BMC");
    control<QPushButton>(*screen, "Command6")->click();
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Exported : " + s().programFolder() + "/RESPONSE_DATA.csv");

    control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Detail File : QZE71506.001 Created Successfully");
    EXPECT_TRUE(QFileInfo::exists(s().programFolder() + "/QZE71506.001"));

    // The bank's answer, imported and posted: the voucher leaves the list.
    QDir().mkpath(s().programFolder());
    const QString path = s().programFolder() + "/QZE70614.csv";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ACNO,TYPE,AMOUNT,C1,NARR,C2,DATE,STATUS,C5\r\n00000012345678,DR,1500,X,MAR_REC 14/06/2024,MARGIN DEP,14-06-2024,ACCEPTED,Z\r\n");
    f.close();
    control<QLineEdit>(*screen, "Text4")->setText(path);
    control<QCheckBox>(*screen, "Check1")->setChecked(true);
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().last(), "File imported Successfully\n1 line read, 1 row stored.\n1 voucher pairs posted.");
    EXPECT_EQ(test::tableRows(db(), "SELECT PARTY_CD, DEBIT, CREDIT, USERID FROM SYSADM.PARTYTRN ORDER BY PARTY_CD"),
              QStringList({"52|1500|0|ADMIN", "C1BMC|0|1500|ADMIN"}));
    EXPECT_EQ(s().gPostUserId, "");
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().last(), "File is Already Imported");
    control<QPushButton>(*screen, "Command5")->click();
    EXPECT_EQ(grid->rows(), 1);
    screen->close();
}

TAMVEX_ON_ENGINES(VouFundScreen);
