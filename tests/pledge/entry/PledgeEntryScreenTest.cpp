// The pledge entry screen from its menu entry: a pledge of the shown holdings, document
// numbers, a release, and the annexures from its own menu.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "PledgeEntryFixture.h"
#include "platform/ui/EditGrid.h"
#include "pledge/entry/PledgeEntryScreen.h"
#include "support/Controls.h"

namespace tamvex::test::pledgetest {
namespace {

class PledgeEntryScreen : public PledgeEntryDbTest {};

TEST_P(PledgeEntryScreen, PledgeDocumentNumbersAndReleaseFromTheMenu)
{
    QWidget* w = openFromMenu("pl_ent", "Pledge_Entry");
    ASSERT_NE(w, nullptr);
    auto& screen = *static_cast<Pledge_Entry*>(w);
    EXPECT_EQ(screen.Text1->text(), "15-06-2024");
    EXPECT_EQ(screen.Combo1->count(), 2);
    // Show without From Bene is refused naming it, the grid left empty.
    ui().clearShown();
    screen.Command1->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"From Bene Code is Missing"});
    EXPECT_EQ(ui().messages[0].title, "Validate");
    EXPECT_TRUE(screen.Grid1->cellText(1, 1).isEmpty());
    screen.Combo1->setEditText(kBene);
    screen.Combo1_LostFocus();
    screen.Combo2->setEditText(kPledgee);
    screen.Combo2_LostFocus();
    EXPECT_EQ(screen.Text2->text() + screen.Text6->text() + screen.Text3->text() + screen.Text7->text(), "BEN01IN300999PLG01IN301111");

    // Holdings up to the 15th; every row ticked, the transfer cells then checked as they are left.
    screen.Command1->click();
    EditGrid& g = *screen.Grid1;
    ASSERT_EQ(g.rows(), 5);  // headings, three scrips, the spare row
    EXPECT_EQ(g.cellText(2, 1) + "|" + g.cellText(2, 5) + "|" + g.cellText(2, 6), "S2|120|0");
    screen.Check1->click();
    EXPECT_TRUE(g.isChecked(3, 4));
    EXPECT_FALSE(g.isChecked(4, 4));  // the spare row
    g.setCellText(1, 7, "1000");      // above the 900 free
    screen.Grid1_LeaveTransferCell(1);
    EXPECT_EQ(g.cellText(1, 7), "0");
    EXPECT_FALSE(g.isChecked(1, 4));
    g.setCellText(2, 7, "120");
    screen.Grid1_LeaveTransferCell(2);
    EXPECT_TRUE(g.isChecked(2, 4));

    const struct {
        QLineEdit* box;
        const char* said;
    } checks[] = {{screen.Text2, "From Bene Code is Missing"}, {screen.Text3, "To Bene Code is Missing"},
                  {screen.Text4, "Agreement No is issing"}, {screen.Text9, "Please Enter Cleint Code"}};
    screen.Text4->setText("AG1");
    screen.Text9->setText("C1");
    for (const auto& c : checks) {
        const QString kept = c.box->text();
        c.box->clear();
        ui().clearShown();
        screen.Command2->click();
        EXPECT_EQ(ui().messageTexts(), QStringList{c.said});
        c.box->setText(kept);
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE SCROLLNO = 'PLCR'").toInt(), 0);

    // S3 is still ticked with nothing to pledge: refused until unticked.
    ui().clearShown();
    screen.Command2->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    g.setChecked(3, 4, false);
    ui().clearShown();
    screen.Command2->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Posted Successfully\n1 pledge posted"});
    EXPECT_EQ(tableRows(db(), "SELECT TRXTYPE, SCRIPCD, DEBIT, CREDIT, CLIENTTO, AGR_NO FROM SYSADM.DEMATLGR"
                              " WHERE SCROLLNO = 'PLCR' ORDER BY TRXTYPE"),
              (QStringList{"B|S2|0|120|C1|AG1", "L|S2|120|0|C1|AG1"}));
    EXPECT_EQ(g.cellText(2, 5) + "|" + g.cellText(2, 6), "0|120");  // reloaded
    EXPECT_FALSE(g.isChecked(2, 4));

    // Document numbers of the day's "L" rows.
    screen.SSTab1->setCurrentIndex(1);
    screen.Command1->click();
    ASSERT_EQ(screen.GRID2->rows(), 3);
    EXPECT_EQ(screen.GRID2->cellText(1, 5), kPledgee);
    screen.GRID2->setCellText(1, 7, "DOC-9");
    ui().clearShown();
    screen.Command2->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Posted Successfully\n1 document number stored"});
    EXPECT_EQ(tableRows(db(), "SELECT TRXTYPE, DOC_NO FROM SYSADM.DEMATLGR WHERE DOC_NO IS NOT NULL"), QStringList{"L|DOC-9"});

    // The open pledges; a release of 20 of the S2 one.
    screen.SSTab1->setCurrentIndex(2);
    screen.Command1->click();
    EditGrid& r = *screen.GRID3;
    ASSERT_EQ(r.rows(), 3);  // S2 and the spare row: the agreement and accounts typed leave out S3
    EXPECT_EQ(r.cellText(1, 2) + "|" + r.cellText(1, 3) + "|" + r.cellText(1, 6), "DOC-9|S2|120");
    r.setCellText(1, 7, "20");
    r.setChecked(1, 8, true);
    ui().clearShown();
    screen.Command2->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Posted Successfully\n1 release posted"});
    EXPECT_EQ(tableRows(db(), "SELECT TRXTYPE, DEBIT, CREDIT, DOC_NO FROM SYSADM.DEMATLGR WHERE SCROLLNO = 'PLUNREL' ORDER BY TRXTYPE"),
              (QStringList{"B|20|0|DOC-9", "L|0|20|DOC-9"}));
    EXPECT_EQ(r.cellText(1, 6) + "|" + r.cellText(1, 7), "100|0");  // shown again
    EXPECT_FALSE(r.isChecked(1, 8));
    ui().clearShown();
    screen.Command2->click();  // a second Save has nothing ticked
    EXPECT_EQ(ui().messageTexts(), QStringList{"No row is ticked: nothing to release."});

    // A pledge Save refuses a grid that shows another date's holdings.
    screen.SSTab1->setCurrentIndex(0);
    screen.Text1->setText("14-06-2024");
    ui().clearShown();
    screen.Command2->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");

    // The annexures open from the screen's menu.
    screen.mnuPledgeStock->trigger();
    EXPECT_NE(visibleTopWindow("Pledge_Stock_Report"), nullptr);
    screen.mnuUnpledgeStock->trigger();
    EXPECT_NE(visibleTopWindow("UnPledge_Stock_Report"), nullptr);
}

TAMVEX_ON_ENGINES(PledgeEntryScreen);

}  // namespace
}  // namespace tamvex::test::pledgetest
