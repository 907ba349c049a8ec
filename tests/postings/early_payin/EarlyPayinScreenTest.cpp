// The early pay-in screen opened from its menu: settings at load, the settlement look-up and its
// Next Date, Show, Posting once, the delete password and Delete.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/schema/ParaOptions.h"
#include "platform/ui/ReportGrid.h"
#include "postings/PostingsScreens.h"
#include "postings/early_payin/EarlyPayinScreen.h"
#include "postings/early_payin/EarlyPayinSettings.h"
#include "support/Controls.h"
#include "support/MenuScreens.h"

using namespace tamvex;
using tamvex::test::control;

class EarlyPayinScreen : public test::MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerPostingsScreens(registry); }
    void loggedIn() override
    {
        ensureParaOptions(s());
        if (db().scalar("SELECT COUNT(*) FROM SYSADM.PARA").toLongLong() == 0) para();
        db().exec("UPDATE SYSADM.PARA SET EARLY_CONTROLAC = 'EPICTRL', EARLY_SCROLL = NULL, EARLY_FILE = 'N'");
        // PERIODFROM a Friday before a Monday holiday: the Next Date is the Tuesday.
        db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PAYINDATE, PAYOUTDATE) VALUES"
                  " ('N2024110', :F, :P, :O), ('NG2024110', :F, :P, :O)",
                  {{"F", QDate(2024, 6, 14)}, {"P", QDate(2024, 6, 19)}, {"O", QDate(2024, 6, 20)}});
        db().exec("INSERT INTO SYSADM.HOLIDAY (HDATE) VALUES (:H)", {{"H", QDate(2024, 6, 17)}});
        db().exec("INSERT INTO SYSADM.DEMATLGR (DDATE, SCROLLDATE, SETTNO, CLIENTCD, SCRIPCD, CREDIT, DEBIT, TRXTYPE, REMARK)"
                  " VALUES (:D, :D, 'N2024110', 'C1', 'S1', 100, 0, 'C', 'EDIS')",
                  {{"D", QDate(2024, 6, 14)}});
        db().exec("INSERT INTO SYSADM.TRNMAST_SUMM (TRN_SETTNO, TRN_CLIENTCD, TRN_SCRIP, TRN_QTY, TRN_MKTRATE, TRN_BROKTYPE)"
                  " VALUES ('N2024110', 'C1', 'S1', -60, 10, 'DL'), ('N2024110', 'C1', 'S1', -20, 12.5, 'DL')");
    }
};

TEST_P(EarlyPayinScreen, ShowPostOnceAndDeleteFromTheMenu)
{
    logIn();
    QWidget* screen = openFromMenu(early_payin::kEarlyPayinMenu, "Early_Payin");
    ASSERT_TRUE(screen);
    auto* w = static_cast<early_payin::Early_Payin*>(screen);
    EXPECT_EQ(screen->windowTitle(), "Early Payin Posting");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "EPICTRL");
    EXPECT_TRUE(control<QCheckBox>(*screen, "Check6")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*screen, "Check5")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*screen, "Check4")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*screen, "Check3")->isEnabled());

    control<QLineEdit>(*screen, "Text2")->setText("NG2024110");
    w->Text2_LostFocus();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text4")->text(), "20-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text7")->text(), "20-06-2024");
    control<QLineEdit>(*screen, "Text2")->setText("N2024110");
    w->Text2_LostFocus();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text7")->text(), "18-06-2024");
    control<QLineEdit>(*screen, "Text1")->setText("14-06-2024");

    control<QCheckBox>(*screen, "Check1")->setChecked(true);
    control<QPushButton>(*screen, "Command1")->click();
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(0, 2), "SCRIPCD");
    control<QCheckBox>(*screen, "Check1")->setChecked(false);
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(grid->cellText(0, 2), "AMT");

    ui().clearShown();
    control<QCheckBox>(*screen, "Check1")->setChecked(true);
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_FALSE(control<QCheckBox>(*screen, "Check1")->isChecked());
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList({"Posted Successfully", "Already Posted"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'E-C1'").toLongLong(), 3);

    // A wrong password, or the right one in another case, shows nothing and enables nothing.
    s().settings().setValue(early_payin::kDeletePasswordKey, "Erase1");
    ui().clearShown();
    for (const char* typed : {"nope", "ERASE1"}) {
        control<QLineEdit>(*screen, "Text6")->setText(typed);
        w->Text6_LostFocus();
        EXPECT_FALSE(control<QCheckBox>(*screen, "Check3")->isEnabled());
    }
    control<QLineEdit>(*screen, "Text6")->setText("Erase1");
    w->Text6_LostFocus();
    ASSERT_TRUE(control<QCheckBox>(*screen, "Check3")->isEnabled());
    control<QCheckBox>(*screen, "Check3")->setChecked(true);
    control<QLineEdit>(*screen, "Text7")->clear();  // a delete needs no Next Date
    control<QPushButton>(*screen, "Command4")->click();
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList({"Successfully Deleted", "Successfully Deleted"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 0);

    control<QCheckBox>(*screen, "Check3")->setChecked(false);
    ui().clearShown();
    control<QPushButton>(*screen, "Command4")->click();
    control<QLineEdit>(*screen, "Text3")->clear();
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList({"Next Date is Missing", "ControlCode is Missing"}));
    screen->close();
}

TEST_P(EarlyPayinScreen, NextDateByFirmAndSettlement)
{
    logIn();
    using early_payin::lookUpSettlement;
    auto dates = [this](const char* sett) {
        const early_payin::SettlementDates d = lookUpSettlement(s(), sett);
        return QStringList({d.payoutDate, d.periodFrom, d.nextDate}).join('|');
    };
    EXPECT_EQ(dates("N2024110"), "20-06-2024|14-06-2024|18-06-2024");
    EXPECT_EQ(dates("N2024110 "), "||");  // looked up as typed
    EXPECT_EQ(dates("NG2024110"), "20-06-2024|14-06-2024|20-06-2024");
    s().gCompanyName = "KAVRO CAPITAL";
    EXPECT_EQ(dates("N2024110"), "20-06-2024|14-06-2024|20-06-2024");
    EXPECT_EQ(dates("NOSUCH"), "||");
}

TAMVEX_ON_ENGINES(EarlyPayinScreen);
