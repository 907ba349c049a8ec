// The manual movement: one client's holdings per account valued at the close-rate date, the
// picks of the manual grid, and their save as "PB" moves, from the stock movement screen.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "../holding_block/MovementFixture.h"
#include "movement/holding_block/HoldingBlockScreen.h"
#include "movement/manual_movement/ManualMovement.h"
#include "movement/manual_movement/ManualMovementTab.h"
#include "platform/ui/EditGrid.h"

namespace tamvex::test::movementtest {

using namespace movement;

class ManualMovementTest : public MovementTest {
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        insert("SYSADM.PARTYMST", {{"PAR_CODE", "C1"}, {"PAR_NAME", "FIRST CLIENT"}});
        for (const char* code : {"A", "B", "N", "Z"})
            insert("SYSADM.SHAREMST", {{"SH_CODE", code}, {"SH_NAME", QString("SCRIP ") + code}, {"ISINCODE", QString("INE") + code}});
        // A: NSE rate and haircut; B: NSE rate, haircut only at BSE; N: BSE only; Z: no haircut.
        insert("SYSADM.RATEFILE", {{"RATE_CODE", "A"}, {"RATE_SETTNO", "NN24100"}, {"RDATE", kClose}, {"CLOS", 100.0}, {"RATE_VAR", 50.0}});
        insert("SYSADM.RATEFILE", {{"RATE_CODE", "B"}, {"RATE_SETTNO", "NN24100"}, {"RDATE", kClose}, {"CLOS", 200.0}});
        insert("SYSADM.CLGRATE", {{"CLG_SCRIPCD", "B"}, {"CLG_SETTNO", "BR24100"}, {"CLG_RATE", 150.0}, {"RATE_VAR", 25.0}});
        insert("SYSADM.CLGRATE", {{"CLG_SCRIPCD", "N"}, {"CLG_SETTNO", "BR24100"}, {"CLG_RATE", 10.005}, {"RATE_VAR", 10.0}});
        insert("SYSADM.RATEFILE", {{"RATE_CODE", "Z"}, {"RATE_SETTNO", "NN24100"}, {"RDATE", kClose}, {"CLOS", 999.0}});
    }
};

TEST_P(ManualMovementTest, ListsEachAccountsHoldingValuedAtTheCloseRateDate)
{
    cdsl("C1", "A", 10, "12081600", "00000001");
    cdsl("C1", "A", 5, "12081600", "00000001");   // same account: added up
    cdsl("C1", "A", 7, "12081600", "00000002");   // another account: its own row
    insert("SYSADM.CDSL_HOLDINGMST", {{"PARTY_CODE", "C1"}, {"SCRIPCD", "B"}, {"HOLDING", 4.0}, {"HOLDINGDATE", kHolding},
                                      {"DPID", "12081600"}, {"CLIENTID", "00000001"}, {"BLOCKLOCKFLAG", "L"}});  // any kind
    nsdl("C1", "N", 3, "22");
    nsdl("C1", "Z", 8, "21");
    nsdl("C1", "A", 99, "30");                    // neither "21F" nor "22F"
    cdsl("C1", "X", 50);                          // no such scrip
    cdsl("C2", "A", 50);                          // another client
    insert("SYSADM.CDSL_HOLDINGMST", {{"PARTY_CODE", "C1"}, {"SCRIPCD", "A"}, {"HOLDING", 1.0}, {"HOLDINGDATE", kClose},
                                      {"DPID", "12081600"}, {"CLIENTID", "00000001"}});  // another day

    const auto list = manualHoldings(s(), {"C1", kHolding, kClose});
    QStringList got;
    for (const ManualHolding& h : list) got << manualCells(h).join('|');
    EXPECT_EQ(got, (QStringList{
                       "C1|FIRST CLIENT|A|SCRIP A|12081600|00000001|INEA|15.00|750.00|0|0",
                       "C1|FIRST CLIENT|A|SCRIP A|12081600|00000002|INEA|7.00|350.00|0|0",
                       "C1|FIRST CLIENT|B|SCRIP B|12081600|00000001|INEB|4.00|200.00|0|0",  // NSE rate, BSE haircut
                       "C1|FIRST CLIENT|N|SCRIP N|IN300123|10000001|INEN|3.00|3.00|0|0",     // 3 x 10.005 x 10 % = 3.0015
                       "C1|FIRST CLIENT|Z|SCRIP Z|IN300123|10000001|INEZ|8.00|0.00|0|0",     // no haircut: last
                   }));
    EXPECT_TRUE(manualHoldings(s(), {"C9", kHolding, kClose}).empty());  // not a client
    EXPECT_TRUE(manualHoldings(s(), {"C1", kReport, kClose}).empty());   // no snapshot that day
    // No rate settlement on the date: listed at 0.
    const auto unvalued = manualHoldings(s(), {"C1", kHolding, kHolding});
    ASSERT_EQ(unvalued.size(), 5u);
    for (const ManualHolding& h : unvalued) EXPECT_EQ(h.value, 0);
}

TEST_P(ManualMovementTest, PicksOfTheGridAreSavedAsMovesIntoTheTargetAccount)
{
    insert("SYSADM.SUBCLIENT", {{"CLIENTCD", "PLG-NSE"}, {"DPCODE", "IN300999"}, {"DPACNO", "10002000"}, {"ACCOUNT_TYPE", "Benf A/c"}});
    cdsl("C1", "A", 10);
    cdsl("C1", "B", 6);
    nsdl("C1", "Z", 8);
    QWidget* screen = openFromMenu(kStockMovementMenu, "FrmHoldingBlock");
    ASSERT_TRUE(screen);
    auto* tabs = control<QTabWidget>(*screen, "SSTab1");
    auto* tab = screen->findChild<ManualMovementTab*>("ManualMovement");
    ASSERT_TRUE(tab);
    EXPECT_EQ(tabs->tabText(tabs->indexOf(tab)), "Manual Movement");
    // The transaction type shows its tab; "Show" and "Save" run the manual movement.
    auto* type = control<QComboBox>(*screen, "CmbTrxnType");
    type->setCurrentText("Manual Movement");
    EXPECT_EQ(tabs->currentWidget(), tab);
    type->setCurrentText("MTF Movement");
    EXPECT_EQ(tabs->currentIndex(), 0);
    type->setCurrentText("Manual Movement");
    auto* show = control<QPushButton>(*screen, "Command2");
    auto* save = control<QPushButton>(*screen, "Command3");
    control<QLineEdit>(*screen, "TxtHoldingDate")->setText("14-06-2024");
    control<QLineEdit>(*screen, "TxtCloseRateDate")->setText("12-06-2024");
    control<QLineEdit>(*screen, "txtExecDate")->setText("17-06-2024");
    auto* client = control<QLineEdit>(*tab, "TxtClientCode");
    client->setText("C9");
    tab->findChild<ClientCodeBox*>()->TxtClientCode_LostFocus();
    EXPECT_EQ(ui().messages.back().text, "Invalid Client Code");
    EXPECT_EQ(client->text(), "");
    client->setText("C1");
    tab->findChild<ClientCodeBox*>()->TxtClientCode_LostFocus();
    EXPECT_EQ(control<QLineEdit>(*tab, "TxtClientName")->text(), "FIRST CLIENT");

    save->click();
    EXPECT_EQ(ui().messages.back().text, "No holdings to move: press \"Show\" first.");
    show->click();
    auto* grid = control<EditGrid>(*tab, "Grid3");
    ASSERT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->cellText(1, 3), "A");
    // Numbers right-aligned, from the first row on; texts not.
    const auto aligned = [&](int row, int col) { return bool(grid->cellAlignment(row, col) & Qt::AlignRight); };
    for (int row : {1, 3})
        for (int col : {8, 9, 10}) EXPECT_TRUE(aligned(row, col)) << row << ' ' << col;
    EXPECT_FALSE(aligned(1, 7));
    // Flag copies the holding; clearing it gives 0; a quantity above the holding is refused;
    // a smaller one ticks the flag.
    grid->setChecked(1, 11, true);
    tab->Grid3_CheckBoxClicked(1, 11);
    EXPECT_EQ(grid->cellText(1, 10), "10.00");
    grid->setChecked(1, 11, false);
    tab->Grid3_CheckBoxClicked(1, 11);
    EXPECT_EQ(grid->cellText(1, 10), "0");
    grid->setCellText(2, 10, "7");
    tab->Grid3_CellEdited(2, 10);
    EXPECT_EQ(ui().messages.back().text, "Invalid Qty.");
    EXPECT_EQ(grid->cellText(2, 10), "0");
    EXPECT_FALSE(grid->isChecked(2, 11));
    grid->setCellText(2, 10, "4abc");  // read as a person reads it: 4
    tab->Grid3_CellEdited(2, 10);
    EXPECT_TRUE(grid->isChecked(2, 11));
    grid->setChecked(3, 11, true);
    tab->Grid3_CheckBoxClicked(3, 11);

    save->click();
    EXPECT_EQ(ui().messages.back().text, "Please Select Target Ben.");
    auto* target = control<QComboBox>(*screen, "CmbTargetBen");
    target->setCurrentIndex(target->findText("IN300999", Qt::MatchStartsWith));
    control<QLineEdit>(*screen, "TxtCloseRateDate")->setText("13-06-2024");
    save->click();
    EXPECT_EQ(ui().messages.back().text, "The boxes have changed since \"Show\": press \"Show\" again before saving.");
    control<QLineEdit>(*screen, "TxtCloseRateDate")->setText("12-06-2024");
    save->click();
    EXPECT_TRUE(ui().messages.back().text.startsWith("Entry Saved Successfully.\n2 moves saved; the pick is kept in "))
        << ui().messages.back().text.toStdString();
    const auto moves = rowsOf("SELECT SCROLLNO, MKTTO, CLIENTCD, DPCODE, CLIENTTO, SCRIPCD, CLIENTDP, ACNO, ISINCODE, TRXTYPE,"
                              " TO_CHAR(SCROLLDATE, 'DD-MM-YYYY'), CASE WHEN CREDIT = 0 THEN 'Y' END"
                              " FROM SYSADM.DEMATLGR_POA ORDER BY SCRIPCD");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0], (QStringList{"POA-BEN", "PB", "PLG-NSE", "10002000", "C1", "B", "12081600", "00000001", "INEB", "B",
                                     "17-06-2024", "Y"}));
    EXPECT_EQ(moves[1][5], "Z");
    EXPECT_EQ(db().scalar("SELECT SUM(DEBIT) FROM SYSADM.DEMATLGR_POA").toDouble(), 12);
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.DEMATLGR_POA").toInt(), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.RMS_STATUS_DETAIL").toInt(), 0);  // no log rows
    save->click();
    EXPECT_EQ(ui().messages.back().text, "These moves are saved already: press \"Show\" again for a new pick.");
}

TAMVEX_ON_ENGINES(ManualMovementTest);

}  // namespace tamvex::test::movementtest
