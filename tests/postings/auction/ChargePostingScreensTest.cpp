// The auction penalty and stamp posting screens offscreen: opened from the main menu after a
// login, Show, Posting and the shown-state check.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "core/LoginTestHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "postings/PostingsScreens.h"
#include "postings/auction/AuctionPenalty.h"
#include "postings/auction/AuctionPenaltyScreen.h"
#include "support/Controls.h"
#include "support/TopWindows.h"

using namespace tamvex;
using tamvex::test::control;
using tamvex::test::visibleTopWindow;

class ChargePostingScreens : public test::LoginDbTest {};

TEST_P(ChargePostingScreens, AuctionPenaltyAndStampPostingFromTheMenu)
{
    s().settings().setValue(auction::kTradingMemberCodeKey, "TMOWN");
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, BRANCHIND, GSTSTATECODE) VALUES ('A1', 'TM', '27'), ('A2', 'TM', '27')");
    db().exec("INSERT INTO SYSADM.BRANCHMST (CODE, STCODE) VALUES ('TM', '27')");
    db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PAYINDATE) VALUES ('NN24100', :F, :P)",
              {{"F", QDate(2024, 6, 10)}, {"P", QDate(2024, 6, 11)}});
    for (const char* c : {"A1", "A2"})
        db().exec("INSERT INTO SYSADM.TRNMAST_SUMM (TRN_CLIENTCD, TRN_DATE, TRN_SETTNO, TRN_QTY, TRN_MKTRATE)"
                  " VALUES (:C, :D, 'NN24100', 100, 10)",
                  {{"C", QString::fromLatin1(c)}, {"D", QDate(2024, 6, 10)}});
    db().exec("INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_DATE, TRN_QTY, TRN_MKTRATE) VALUES ('A1', :D, 100, 10)",
              {{"D", QDate(2024, 6, 10)}});

    MenuRegistry registry;
    registerPostingsScreens(registry);
    Main window(s(), registry);
    logInAdministrator(window);
    QApplication::processEvents();
    window.menuControl("AC_TM")->trigger();
    QApplication::processEvents();
    auto* screen = qobject_cast<auction::TXN_PLEDGE_CHRG*>(visibleTopWindow("TXN_PLEDGE_CHRG"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "TXN/PLEDGE Charge");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text4")->text(), "GSTPDL");
    control<QLineEdit>(*screen, "Text1")->setText("NN24100");
    screen->Text1_LostFocus();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "10-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text5")->text(), "11-06-2024");

    control<QPushButton>(*screen, "Command4")->click();  // before a Show
    EXPECT_EQ(ui().messageTexts().last(), "Press Show before Posting");
    control<QPushButton>(*screen, "Command1")->click();
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    ASSERT_EQ(grid->rows(), 5);  // heading, two clients, two empty rows
    EXPECT_EQ(grid->cellText(1, 1), "NSE");
    EXPECT_EQ(grid->cellText(1, 2), "A1");
    EXPECT_EQ(grid->cellText(2, 3), "1.00");
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Posted Successfully\n2 invoices posted (charges 2.00 before GST), 4 ledger rows");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE SETTNO = 'NN24100'").toLongLong(), 4);
    control<QLineEdit>(*screen, "Text1")->setText("NN24101");
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_TRUE(ui().messageTexts().last().startsWith("Settno, start date or Exchange changed"));
    control<QPushButton>(*screen, "Command5")->click();
    QApplication::processEvents();
    EXPECT_FALSE(visibleTopWindow("TXN_PLEDGE_CHRG"));

    window.menuControl("stamp_post")->trigger();
    QApplication::processEvents();
    QWidget* stamp = visibleTopWindow("Stamp_POST");
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->windowTitle(), "Stamp Posting");
    EXPECT_EQ(control<QLineEdit>(*stamp, "Text1")->text(), "10-06-2024");  // the last day with trades
    control<QPushButton>(*stamp, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "ControlCode is Missing");
    control<QLineEdit>(*stamp, "Text6")->setText("STAMPCTRL");
    control<QPushButton>(*stamp, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Control Code STAMPCTRL is not an account of the client master: nothing was posted.");
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE) VALUES ('STAMPCTRL')");
    db().exec("INSERT INTO SYSADM.TAXMASTER (TAXTYPE, CODETYPE, CLIENTCD, TAXPER, MAX_TAX, DATEFROM, DATETO)"
              " VALUES ('STAMPDUTY', 'CLIENT', 'ZZZZZZ', 0.015, 1500, :F, :U)",
              {{"F", QDate(2024, 4, 1)}, {"U", QDate(2025, 3, 31)}});
    control<QPushButton>(*stamp, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Posted Successfully\n1 client debited, 0.15 credited to STAMPCTRL");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE BILLNO = 'STAMP/A1-1006'").toLongLong(), 2);
}

TAMVEX_ON_ENGINES(ChargePostingScreens);
