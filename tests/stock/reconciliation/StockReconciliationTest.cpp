// Stock reconciliation: the scrip-wise balances as on a date, the settlement-wise balances
// beside the broker's and the clearing bank's, one scrip's detail, and the screen's drill.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "platform/ui/ReportGrid.h"
#include "stock/ledger/StockReportsFixture.h"
#include "stock/reconciliation/StockReconciliation.h"
#include "stock/reconciliation/StockReconciliationScreen.h"
#include "support/Controls.h"

using namespace tamvex;
using namespace tamvex::stock;
using tamvex::test::control;

class StockReconciliation : public test::StockReportsTest {
protected:
    void fill()
    {
        db().exec("INSERT INTO SYSADM.STNMAST (STN_CODE, CLGBANK) VALUES ('N', 'NBANK'), ('B', NULL)");
        db().exec("INSERT INTO SYSADM.PARA (COMPANY, BROKACCOUNT) VALUES ('X', 'OWN')");
        const QDate d9(2024, 6, 9), d10(2024, 6, 10), d11(2024, 6, 11);
        entry("N001", "INFY", "C1", "P1", d9, 0, 100, 100, QVariant());
        entry("N001", "INFY", "OWN", "S1", d9, 30, QVariant(), 5, 2);
        entry("N001", "INFY", "NBANK", "S2", d10, 20, 0, QVariant(), 7);
        entry("N002", "TCS", "C1", "P2", d10, 10, 10, 1, 1);      // nets to zero
        entry("B001", "TCS", nullptr, "P3", d11, 0, 4, 4, 0);      // no account, station without a bank
        entry("X001", "INFY", "C1", "P4", d11, 0, 6, 6, 0);        // no such station
        entry("N001", "NOSUCH", "C1", "P5", d9, 0, 3, 3, 0);       // scrip not in the master
    }
};

TEST_P(StockReconciliation, ScripWiseAsOnTheDate)
{
    fill();
    struct Case {
        const char* date;
        bool ignoreZero;
        QStringList rows;
    } cases[] = {
        {"10-06-2024", false, {"INFY|INFOSYS|105|9|3|50", "TCS|TCS LTD|1|1|0|0"}},  // the date itself counts
        {"10-06-2024", true, {"INFY|INFOSYS|105|9|3|50"}},
        {"09-06-2024", false, {"INFY|INFOSYS|105|2|3|70"}},
        {"11-06-2024", false, {"INFY|INFOSYS|111|9|9|56", "TCS|TCS LTD|5|1|4|4"}},
    };
    for (const Case& c : cases) {
        Result rs = scripWiseStock(s(), c.date, c.ignoreZero);
        EXPECT_EQ(lines(rs), c.rows) << c.date << " " << c.ignoreZero;
    }
}

TEST_P(StockReconciliation, SettlementWiseBesideBrokerAndBank)
{
    fill();
    Result rs = settlementWiseStock(s(), false);
    EXPECT_EQ(rs.columns(), (QStringList{"SDATE", "SETTNO", "STOCK", "BROK", "BANK"}));
    // X001 has no station; the entry without an account is the bank's of a station without one.
    EXPECT_EQ(lines(rs), (QStringList{"2024-06-09|N001|73|-30|0", "2024-06-10|N001|-20|0|-20", "2024-06-10|N002|0|0|0",
                                      "2024-06-11|B001|4|0|4"}));
    Result nz = settlementWiseStock(s(), true);
    EXPECT_EQ(lines(nz).size(), 3);
    // Without a broker account the entries without one are the broker's.
    db().exec("UPDATE SYSADM.PARA SET BROKACCOUNT = NULL");
    Result none = settlementWiseStock(s(), false);
    EXPECT_EQ(lines(none).last(), "2024-06-11|B001|4|4|4");
}

TEST_P(StockReconciliation, ScreenShowsAndDrillsIntoAScrip)
{
    fill();
    QWidget* screen = openFromMenu("st_rec", "FRMSTOCKRECO");
    ASSERT_TRUE(screen);
    auto* reco = qobject_cast<FRMSTOCKRECO*>(screen);
    EXPECT_EQ(reco->Text1->text(), "15-06-2024");
    EXPECT_TRUE(reco->Grid1->isVisible());
    EXPECT_FALSE(reco->GRID2->isVisible());
    reco->Text1->clear();
    reco->Command1->click();
    EXPECT_EQ(ui().messageTexts().last(), "Date Not Given");
    reco->Text1->setText("10-06-2024");
    reco->Command1->click();
    EXPECT_EQ(reco->Grid1->cellText(0, 6), "Stock Bal");
    EXPECT_EQ(reco->Grid1->cellText(1, 1), "INFY");
    EXPECT_EQ(reco->Grid1->cellText(1, 6), "50.00");

    // The detail lists every date of the scrip, also those after the date.
    QStringList detail;
    QTimer::singleShot(0, [&detail] {
        if (auto* d = qobject_cast<FRMSCRIPSTOCK*>(QApplication::activeModalWidget())) {
            detail << d->sdate->text() << d->scripcd->text();
            for (int r = 1; r < d->Grid1->rows(); ++r) detail << d->Grid1->cellText(r, 3) + " " + d->Grid1->cellText(r, 8);
            d->Grid1_Click(1, 4);
            detail << d->settno + "/" + d->sh_code;
            d->close();
        }
    });
    reco->Grid1_Click(1, 1);
    EXPECT_EQ(detail, (QStringList{"10-06-2024", "INFY", "09-06-2024 70.00", "10-06-2024 -20.00", "11-06-2024 6.00",
                                   "N001/INFY"}));
    reco->Grid1_Click(1, 2);  // another column opens nothing
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    control<QRadioButton>(*screen, "Option2")->click();
    EXPECT_TRUE(reco->GRID2->isVisible());
    EXPECT_FALSE(reco->Grid1->isVisible());
    reco->Text1->clear();  // the settlement-wise view needs no date
    reco->Check1->setChecked(true);
    reco->Command1->click();
    EXPECT_EQ(reco->GRID2->rows(), 4);
    EXPECT_EQ(reco->GRID2->cellText(1, 1), "09-06-2024");
    EXPECT_EQ(reco->GRID2->cellText(1, 4), "-30.00");
}

TAMVEX_ON_ENGINES(StockReconciliation);
