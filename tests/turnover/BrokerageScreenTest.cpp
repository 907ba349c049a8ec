// The "Brokerage Calculation" screen: opened from its menu, it offers the station's
// settlements with today's one chosen, and its Proceed prices that settlement.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "BrokerageFixture.h"
#include "core/screen/Refusal.h"
#include "turnover/brokerage/BrokerageRun.h"
#include "turnover/brokerage/BrokerageScreen.h"

using namespace tamvex;
using namespace tamvex::brokerage;
using tamvex::test::control;

class BrokerageScreen : public test::BrokerageDbTest {};

TEST_P(BrokerageScreen, OpensFromItsMenuWithTodaysSettlementAndProceedPricesIt)
{
    // The session's today is 15-06-2024.
    settlement("NG2024111", QDate(2024, 6, 15));
    settlement("NW2024111", QDate(2024, 6, 15));
    client("C1");
    slab({"C1", 0.5, 0.05, 1, 0.02, 10});
    trade({"C1", 100, 250, "A", "NG2024111", QDate(2024, 6, 15)});
    QWidget* w = openFromMenu(kBrokerageMenu, "BrokCal_PHY");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Brokerage Calculation");
    auto* combo1 = control<QComboBox>(*w, "Combo1");
    EXPECT_EQ(combo1->count(), 3);
    EXPECT_EQ(combo1->currentText(), "NG2024111");
    EXPECT_EQ(control<QDateEdit>(*w, "DTP1")->date(), QDate(2024, 6, 15));
    EXPECT_EQ(control<QComboBox>(*w, "Combo2")->currentText(), "Normal");
    EXPECT_TRUE(control<QRadioButton>(*w, "Option2")->isChecked());
    EXPECT_TRUE(ColumnExists(s(), "PARAMETERS", "BROK_BILLING_P"));
    EXPECT_TRUE(ColumnExists(s(), "PARTYMST", "BROK_10_DISC"));
    ui().clearShown();
    control<QPushButton>(*w, "Command3")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Brokerage Calculation Completed Successfully\n\n1 settlement(s) calculated"});
    EXPECT_EQ(priced("C1", "A"), "1.250|251.2500|125.00|Y");
    EXPECT_EQ(control<QComboBox>(*w, "Combo2")->currentText(), "Delivery");
    // A delivery-only settlement fixes the type.
    combo1->setEditText("NW2024111");
    static_cast<BrokCal_PHY*>(w)->Combo1_LostFocus();
    EXPECT_EQ(control<QComboBox>(*w, "Combo2")->currentText(), "Delivery");
    EXPECT_FALSE(control<QComboBox>(*w, "Combo2")->isEnabled());
    EXPECT_FALSE(control<QTableWidget>(*w, "fp")->isVisible());
}

TEST_P(BrokerageScreen, DateBasisFromTheParametersNeedsADate)
{
    exec("INSERT INTO SYSADM.PARAMETERS (CLFORBROK) VALUES ('N')");
    ensureBrokerageColumns(s());
    exec("UPDATE SYSADM.PARAMETERS SET BROK_BILLING_P = 'DateRange'");
    client("D1");
    slab({"D1", 0.5, 0.05, 1, 0.02, 10});
    slab({"D1", 0.6, 0.05, 1, 0.02, 10});
    trade({"D1", 100, 250, "A"});
    QWidget* w = openFromMenu(kBrokerageMenu, "BrokCal_PHY");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(control<QRadioButton>(*w, "Option1")->isChecked());
    EXPECT_FALSE(control<QComboBox>(*w, "Combo1")->isEnabled());
    ui().clearShown();
    control<QPushButton>(*w, "Command3")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Trade Date is Missing!"});
    ui().clearShown();
    control<QLineEdit>(*w, "Text8")->setText("10-06-2024");
    control<QPushButton>(*w, "Command3")->click();
    EXPECT_EQ(ui().messageTexts(), (QStringList{"Duplicate Record", "Nothing was calculated\n\n"
                                                                    "Left unchanged: NN2024100 (Duplicate Record)"}));
    EXPECT_EQ(ui().messages.back().title, "Validate");
    auto* fp = control<QTableWidget>(*w, "fp");
    EXPECT_TRUE(fp->isVisible());
    ASSERT_NE(fp->item(0, 0), nullptr);
    EXPECT_EQ(fp->item(0, 0)->text(), "D1");
    EXPECT_EQ(control<QComboBox>(*w, "Combo1")->currentText(), "NN2024100");
}

TEST_P(BrokerageScreen, NothingToCalculateIsSaidAndChangesNothing)
{
    settlement("NG2024111", QDate(2024, 6, 15));
    client("C1");
    slab({"C1", 0.5, 0.05, 1, 0.02, 10});
    trade({"C1", 100, 250, "A", "NG2024111", QDate(2024, 6, 15)});
    const QString before = priced("C1", "A");
    struct Case {
        const char *settNo, *said;
    };
    QWidget* w = openFromMenu(kBrokerageMenu, "BrokCal_PHY");
    ASSERT_NE(w, nullptr);
    for (const Case& c : {Case{"", "Sett No. is empty; nothing was calculated"}, Case{"   ", "Sett No. is empty; nothing was calculated"}}) {
        control<QComboBox>(*w, "Combo1")->setEditText(c.settNo);
        ui().clearShown();
        control<QPushButton>(*w, "Command3")->click();
        EXPECT_EQ(ui().messageTexts(), QStringList{c.said}) << c.settNo;
        EXPECT_EQ(ui().messages.back().title, "Validate");
        EXPECT_EQ(priced("C1", "A"), before);
    }
    // A date with no settlement on the date basis.
    BrokerageRunOptions o;
    o.dateBasis = true;
    o.date = QDate(2024, 6, 20);
    ui().clearShown();
    EXPECT_THROW(runBrokerage(s(), o, "N"), kit::Refusal);
    EXPECT_TRUE(ui().messageTexts().isEmpty());
    EXPECT_EQ(priced("C1", "A"), before);
}

TAMVEX_ON_ENGINES(BrokerageScreen);
