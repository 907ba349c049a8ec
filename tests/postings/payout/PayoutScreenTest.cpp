// "Vou Posting" opened from its menu entry: import, Show, another account picked in the grid,
// cheque numbers and bank code, Posting once, Export and Delete.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/ui/EditGrid.h"
#include "platform/ui/ReportGrid.h"
#include "postings/PostingsScreens.h"
#include "support/Controls.h"
#include "support/MenuScreens.h"
#include "support/TableRows.h"

using namespace tamvex;
using tamvex::test::control;

class PayoutScreen : public test::MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerPostingsScreens(registry); }
};

TEST_P(PayoutScreen, ImportShowPostAndExportFromTheMenu)
{
    db().exec("INSERT INTO SYSADM.BANKDETAILS (CLIENTCODE, BANKACNO, BANKNAME, IFCCODE, CHQ_NAME) VALUES"
              " ('C1', '1001', 'HDFC BANK', 'HDFC0001', 'ASHA RAO'), ('C1', '1002', 'AXIS BANK', 'UTIB0002', 'A RAO'),"
              " ('C2', '2001', 'SBI', 'SBIN0003', 'BHAVIN'), ('C3', '3001', 'PNB', 'PUNB0004', 'CHITRA')");
    db().exec("INSERT INTO SYSADM.CAPPCR (CODE, NSEBAL, NCUR_FIN, MCUR_FIN, FO_MGN_POSTED, CLRBAL, DEM_DR, MGN, NCUR_MGN,"
              " MCUR_MGN, MTMVALUE, UNCL_CHQNSE) VALUES ('C1', 600, 0, 0, 0, 600, 0, 100, 0, 0, 100, 0),"
              " ('C2', 900, 0, 0, 0, 900, 0, 0, 0, 0, 0, 0), ('C3', 0, 0, 0, 0, -100, 0, 0, 0, 0, 0, 0)");
    QTemporaryDir dir;
    const QString path = dir.filePath("REQ.CSV");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CLCODE,CLNAME,CLBANK,CLBANKACNO,CLAMTREQ,CLRMK,SNO\r\nC2,BHAVIN,SBI,2001,200,,3\r\nC1,ASHA,HDFC BANK,1001,800,,1\r\n"
            "C3,CHITRA,PNB,3001,50,,2\r\n");
    f.close();

    QWidget* screen = openFromMenu("payvou", "Vou_Post");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Vou Posting");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text5")->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "BEING AMT PAID ");
    control<QLineEdit>(*screen, "Text4")->setText(path);
    control<QPushButton>(*screen, "Command3")->click();
    EXPECT_TRUE(ui().messageTexts().last().startsWith("File imported Successfully\n")) << ui().messageTexts().last().toStdString();

    control<QLineEdit>(*screen, "Text2")->setText("000451");
    control<QLineEdit>(*screen, "Text6")->setText("HDFCBANK");
    control<QPushButton>(*screen, "Command1")->click();
    auto* grid = control<EditGrid>(*screen, "Grid1");
    auto* exported = control<ReportGrid>(*screen, "Grid3");
    ASSERT_EQ(grid->rows(), 5);  // heading, three requests, one empty row
    EXPECT_EQ(grid->cellText(0, 17), "ISSUED AMT");
    EXPECT_EQ(grid->cellText(1, 3), "C1");
    EXPECT_EQ(grid->cellText(1, 16), "400.00");
    EXPECT_EQ(grid->cellText(1, 17), "400.00");
    EXPECT_EQ(grid->cellText(1, 19), "400.00");
    EXPECT_EQ(exported->cellText(1, 17), "500.00");  // the export leaves MTMVALUE out
    // C3 pays 0.00 (NET -100): it takes no cheque number.
    EXPECT_EQ(grid->cellText(2, 19), "0.00");
    EXPECT_EQ(grid->cellText(1, 21), "451");
    EXPECT_EQ(grid->cellText(2, 21), "");
    EXPECT_EQ(grid->cellText(3, 21), "452");
    EXPECT_EQ(grid->cellText(4, 21), "");
    EXPECT_EQ(exported->cellText(3, 19), "452");
    EXPECT_EQ(exported->cellText(2, 19), "");
    EXPECT_EQ(grid->cellText(3, 20), "HDFCBANK");
    EXPECT_EQ(exported->cellText(3, 18), "HDFCBANK");

    // Another registered account picked for C1: its bank, name and IFSC when the cell is left.
    ASSERT_TRUE(grid->setActiveCell(1, 13));
    EXPECT_EQ(grid->columnList(13), QStringList({"1001", "1002"}));
    grid->setCellText(1, 13, "1002");
    ASSERT_TRUE(grid->setActiveCell(1, 12));
    EXPECT_EQ(grid->cellText(1, 12), "AXIS BANK");
    EXPECT_EQ(grid->cellText(1, 14), "A RAO");
    EXPECT_EQ(grid->cellText(1, 15), "UTIB0002");
    EXPECT_EQ(exported->cellText(1, 13), "1002");

    control<QCheckBox>(*screen, "Check1")->click();
    EXPECT_TRUE(grid->isChecked(1, 18) && grid->isChecked(2, 18) && grid->isChecked(3, 18));
    // Letters in "Chq No" are refused by name, not read as cheque 0; nothing is posted.
    control<QLineEdit>(*screen, "Text2")->setText("A451");
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Chq No \"A451\" does not begin with a number.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.VOUFILE").toLongLong(), 0);
    control<QLineEdit>(*screen, "Text2")->setText("000451");
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Posted Successfully\n2 vouchers posted, 1 skipped (0.00)");
    // Both grids are listed again: the export shows what is posted.
    EXPECT_EQ(exported->cellText(1, 20), "Y");
    EXPECT_EQ(exported->cellText(1, 21), "400");
    EXPECT_EQ(exported->cellText(2, 20), "");
    EXPECT_EQ(exported->cellText(3, 20), "Y");
    EXPECT_EQ(grid->cellText(3, 23), "Y");
    grid->setChecked(1, 18, true);
    grid->setChecked(3, 18, true);
    EXPECT_EQ(test::tableRows(db(), "SELECT CLIENTCODE, NARR, DEBIT, ACNO, CHQNO, BANKCASHCD FROM SYSADM.VOUFILE ORDER BY CHQNO"),
              QStringList({"C1|BEING AMT PAID  ( 1002-AXIS BANK)|400|1002|451|HDFCBANK",
                           "C2|BEING AMT PAID  ( 2001-SBI)|200|2001|452|HDFCBANK"}));
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Already Posted! Pls Re check");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.VOUFILE").toLongLong(), 2);

    control<QPushButton>(*screen, "Command8")->click();
    ASSERT_TRUE(ui().messageTexts().last().startsWith("File Successfully Exported : "));
    const QString book = ui().messageTexts().last().mid(29);
    EXPECT_EQ(QFileInfo(book).fileName(), "Payout_Report.xlsx");
    EXPECT_TRUE(QFileInfo(book).isFile());

    // Posted requests are not deleted, and a Delete over nothing says so.
    control<QPushButton>(*screen, "Command6")->click();
    EXPECT_EQ(ui().messageTexts().last(), "No request is ticked for deletion: nothing was deleted.");
    grid->setChecked(1, 25, true);
    control<QPushButton>(*screen, "Command6")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Every ticked request is posted: nothing was deleted.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PAYOUT_REPORT").toLongLong(), 3);
    EXPECT_EQ(grid->cellText(1, 23), "Y");
    grid->setChecked(2, 25, true);
    control<QPushButton>(*screen, "Command6")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Successfully Deleted\n1 request deleted, 1 posted kept.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PAYOUT_REPORT").toLongLong(), 2);
    EXPECT_EQ(grid->cellText(1, 23), "Y");
    screen->close();
}

TAMVEX_ON_ENGINES(PayoutScreen);
