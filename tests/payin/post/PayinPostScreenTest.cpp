#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "../edit/PayinEditFixture.h"
#include "core/session/Settings.h"
#include "payin/payin_edit/PayinEditExp.h"
#include "payin/payin_post/PayinAllocation.h"
#include "platform/ui/EditGrid.h"
#include "support/TableRows.h"

namespace tamvex::test::payinedit {
namespace {

using namespace payin;

class PayinPostScreenTest : public PayinEditTest {};

// Opened from its menu: Show, Auto Allocate, the grid's rule, the access code, the posting and
// its deletion, as a user goes through them.
TEST_P(PayinPostScreenTest, PostingStepsOnTheScreen)
{
    scrip("S1");
    client("A", {{"DPCODE", "IN300200"}, {"DPACCOUNTNO", "10000001"}});
    client("B", {{"DPCODE", "IN300200"}, {"DPACCOUNTNO", "10000002"}});
    owes("A", "S1", 100);
    owes("B", "S1", 30);
    unpaid("A", "S1", 60, kTrade.addDays(-1), "N1");
    unpaid("A", "S1", 50, kTrade, "C1", "01208160");
    unpaid("B", "S1", 30, kTrade, "C1", "01208160");
    insert("SYSADM.RATEFILE", {{"RATE_CODE", "S1"}, {"RATE_SETTNO", "NN24100"}, {"RDATE", kTrade}, {"CLOS", 2}});
    s().settings().setValue(payin_post::kUpdateCodeKey, "WOXPA");
    auto* w = qobject_cast<PayinEditExp*>(openFromMenu("mnpayineditexp", "PayinEditExp"));
    ASSERT_NE(w, nullptr);
    db().exec("UPDATE SYSADM.PARA SET DEMAT_NEW = 'Y'");
    w->Form_Load();
    w->Text9->setText("13-06-2024");
    w->FP1->setCellText(1, 1, QString());  // the plain Show
    w->Command2_Click();
    ASSERT_EQ(w->Grid1->rows(), 5);

    ui().clearShown();
    w->Command4->click();  // Auto Allocate: scroll by scroll, never above the obligation
    EXPECT_EQ(ui().messageTexts(), QStringList{"Data Updated Successfully"});
    EXPECT_EQ(tableRows(db(), "SELECT CLIENTCD, SCROLLNO, TRFBAL FROM SYSADM.BENPAYIN ORDER BY CLIENTCD, SCROLLNO"),
              (QStringList{"A|C1|50", "A|N1|50", "B|C1|30"}));
    EXPECT_EQ(w->Text14->text(), "260.00");

    // Leaving "Trf. Bal." above the obligation makes it 0; the total follows.
    const int row = 3;
    EXPECT_EQ(w->Grid1->cellText(row, kColClient), "B");
    w->Grid1->setActiveCell(row, kColTrfBal);
    w->Grid1->setCellText(row, kColTrfBal, "31");
    w->Grid1->setActiveCell(row, kColRate);
    EXPECT_EQ(w->Grid1->cellText(row, kColTrfBal), "0");
    EXPECT_EQ(w->Grid1->cellText(row, kColValuation), "0.00");
    EXPECT_EQ(w->Text14->text(), "200.00");
    // Leaving another column only sums again, each cell read as the number at its start.
    w->Grid1->setActiveCell(row, kColValuation);
    w->Grid1->setCellText(row, kColValuation, " 1,000.25 Rs");
    w->Grid1->setActiveCell(row, kColRate);
    EXPECT_EQ(w->Grid1->cellText(row, kColTrfBal), "0");
    EXPECT_EQ(w->Text14->text(), "1200.25");
    w->Grid1->setCellText(row, kColValuation, "0.00");

    // The access code shows "Update".
    w->Text17->setText("WOXPA");
    EXPECT_TRUE(w->Command23->isVisibleTo(w));
    EXPECT_FALSE(w->Text17->isVisibleTo(w));

    // Posting asks first, then writes a pair per row.
    ui().answer(Answer::Yes);
    w->Command6->click();
    EXPECT_EQ(ui().questions.back().text, "Update the demat ledger?");
    EXPECT_EQ(ui().messages.back().text, "Demat Ledger Successfully Updated! 3 pairs posted.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE MKTTO = 'PP' AND REMARK = 'CUS'").toInt(), 6);

    ui().answer(Answer::Yes);
    w->m_delete->trigger();
    EXPECT_EQ(ui().messages.back().text, "Data Deleted Successfully\n3 pay-in pairs deleted (6 ledger rows), 3 work rows unposted.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE MKTTO = 'PP'").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.BENPAYIN WHERE TRFFLAG IS NOT NULL").toInt(), 0);
    EXPECT_TRUE(ui().unexpected.isEmpty());

    // The boxes' checks: an unknown client keeps the focus; a date outside the settlement goes.
    ui().clearShown();
    w->Text3->setText("ZZ");
    Q_EMIT w->Text3->editingFinished();
    w->Text3->setText("A");
    Q_EMIT w->Text3->editingFinished();
    EXPECT_EQ(w->Text4->text(), "NAME OF A");
    w->Text9->setText("01-01-2024");
    Q_EMIT w->Text9->editingFinished();
    EXPECT_TRUE(w->Text9->text().isEmpty());
    EXPECT_EQ(ui().messageTexts(),
              (QStringList{"Invalid Client Code!", "Invalid Execution Date For The Given Settlement."}));
}

TAMVEX_ON_ENGINES(PayinPostScreenTest);

}  // namespace
}  // namespace tamvex::test::payinedit
