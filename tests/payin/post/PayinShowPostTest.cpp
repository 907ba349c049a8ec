// Show's per-date pass through the real steps: one question per Show, and across receipt dates
// and Shows no client is posted more than he owes.
#include <QLineEdit>
#include <QPushButton>

#include "../edit/PayinEditFixture.h"
#include "payin/payin_edit/PayinEditExp.h"
#include "platform/ui/EditGrid.h"
#include "support/TableRows.h"

namespace tamvex::test::payinedit {
namespace {

using namespace payin;

class PayinShowPostTest : public PayinEditTest {
protected:
    // What the pairs credited A of S1 in the settlement.
    double posted()
    {
        return db().scalar("SELECT SUM(CREDIT) FROM SYSADM.DEMATLGR WHERE MKTTO = 'PP' AND SETTNO = 'NN24100'"
                           " AND CLIENTCD = 'A' AND SCRIPCD = 'S1'")
            .toDouble();
    }
};

// A owes 6; his unpaid stock came on two receipt dates (4, then 5). The later date's rows were
// computed and allocated before (5 of the 6), as an earlier run leaves them. The second Show
// would give the earlier scroll its 4 again once the later rows are posted.
TEST_P(PayinShowPostTest, ReceiptDatesAndShowsNeverPostMoreThanIsOwed)
{
    scrip("S1");
    client("A", {{"DPCODE", "IN300200"}, {"DPACCOUNTNO", "10000001"}});
    owes("A", "S1", 6);
    const QDate first = kTrade.addDays(-1);
    unpaid("A", "S1", 4, first, "N1");
    unpaid("A", "S1", 5, kTrade, "C1", "01208160");
    insert("SYSADM.BENPAYIN", {{"SETTNO", "NN24100"}, {"CLIENTCD", "A"}, {"SCRIPCD", "S1"}, {"BENCODE", "CUSPA"}, {"TRNBAL", 6},
                               {"DEMBAL", 9}, {"BENBAL", 5}, {"TRFBAL", 5}, {"DDATE", kTrade}, {"SCROLLNO", "C1"},
                               {"REF_SETTNO", "C"}, {"RECTYPE", "1"}});
    auto* w = qobject_cast<PayinEditExp*>(openFromMenu("mnpayineditexp", "PayinEditExp"));
    ASSERT_NE(w, nullptr);
    w->Text9->setText("13-06-2024");
    ASSERT_EQ(w->FP1->cellText(1, 1), "11-06-2024");
    ASSERT_EQ(w->FP1->cellText(2, 1), "12-06-2024");

    struct Show {
        const char* name;
        double postedAfter;
        QString said;
    };
    const Show shows[] = {
        {"first Show", 6, " Process Completed Successfully: 2 pairs posted for 2 receipt dates."},
        {"second Show", 6,
         "Nothing to post for 2 receipt dates: the allocated rows are posted already or the clients owe nothing more."},
    };
    for (const Show& show : shows) {
        ui().clearShown();
        ui().answer(Answer::Yes);
        w->Command2_Click();
        ASSERT_EQ(ui().questions.size(), 1u) << show.name;
        EXPECT_EQ(ui().questions[0].text, "Update the demat ledger for 2 receipt dates?") << show.name;
        EXPECT_EQ(posted(), show.postedAfter) << show.name;
        EXPECT_EQ(ui().messageTexts(), QStringList{show.said}) << show.name;
    }
    // Each pair's credit is matched by its debit.
    EXPECT_EQ(db().scalar("SELECT SUM(DEBIT) FROM SYSADM.DEMATLGR WHERE MKTTO = 'PP'").toDouble(), 6);
    EXPECT_TRUE(ui().unexpected.isEmpty());
}

// After a posting, a refresh is refused until the posting's Delete (which finds the date's pairs
// by their scroll numbers when "Ref No." is the default) has undone it; each writing run is logged.
TEST_P(PayinShowPostTest, APostedPayinIsUndoneByItsDeleteBeforeItIsRefreshed)
{
    scrip("S1");
    client("A", {{"DPCODE", "IN300200"}, {"DPACCOUNTNO", "10000001"}});
    owes("A", "S1", 6);
    unpaid("A", "S1", 4, kTrade.addDays(-1), "N1");
    unpaid("A", "S1", 5, kTrade, "C1", "01208160");
    auto* w = qobject_cast<PayinEditExp*>(openFromMenu("mnpayineditexp", "PayinEditExp"));
    ASSERT_NE(w, nullptr);
    w->Text9->setText("13-06-2024");
    ui().answer(Answer::Yes);
    w->Command2_Click();
    ASSERT_EQ(posted(), 6);
    const auto work = [&] { return tableRows(db(), "SELECT SCROLLNO, TRFBAL, TRFFLAG FROM SYSADM.BENPAYIN ORDER BY SCROLLNO"); };
    const QStringList postedRows = work();
    ASSERT_EQ(postedRows, (QStringList{"C1|5|Y", "N1|1|Y"}));

    // "Refresh Previous Entries": refused before anything is asked; the work rows stay.
    ui().clearShown();
    w->Check1->setChecked(true);
    w->Command2_Click();
    EXPECT_TRUE(ui().questions.empty());
    EXPECT_EQ(ui().messageTexts(),
              QStringList{"Settlement NN24100 has 2 work rows posted to the demat ledger: a refresh would lose what the pay-in"
                          " files and the posting's Delete need. Delete the posting first (menu \"Delete\"); nothing was"
                          " refreshed."});
    EXPECT_EQ(work(), postedRows);

    // Delete with "Ref No." PAYIN: the date's pairs carry the scroll numbers; named, then taken.
    ui().clearShown();
    ui().answer(Answer::Yes);
    ui().answer(Answer::Yes);
    w->m_delete->trigger();
    ASSERT_EQ(ui().questions.size(), 2u);
    EXPECT_EQ(ui().questions[1].text, "No pay-in pair of settlement NN24100 posted on 13-06-2024 has the scroll number PAYIN."
                                      " Delete all 2 pairs of that date (scroll numbers C1 (1), N1 (1))?");
    EXPECT_EQ(ui().messageTexts(),
              QStringList{"Data Deleted Successfully\n2 pay-in pairs deleted (4 ledger rows), 2 work rows unposted."});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE MKTTO = 'PP'").toInt(), 0);
    // A Delete over nothing says so.
    ui().clearShown();
    ui().answer(Answer::Yes);
    w->m_delete->trigger();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Nothing to delete: settlement NN24100 has no pay-in pair posted on 13-06-2024."});

    // The posting and the Delete each left a run log row; the refused refresh and the empty Delete none.
    EXPECT_EQ(tableRows(db(), "SELECT OUTCOME FROM SYSADM.RUN_LOG WHERE ROWS_WRITTEN > 0 ORDER BY RUN_ID"),
              (QStringList{"done", "done"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.RUN_LOG").toInt(), 2);

    // Now the refresh runs, and the pay-in posts again.
    ui().clearShown();
    ui().answer(Answer::Yes);  // update the demat ledger
    ui().answer(Answer::Yes);  // refresh
    w->Command2_Click();
    EXPECT_EQ(ui().questions.back().text, "Are you sure to refresh?");
    EXPECT_EQ(posted(), 6);
    EXPECT_TRUE(ui().unexpected.isEmpty());
}

TAMVEX_ON_ENGINES(PayinShowPostTest);

}  // namespace
}  // namespace tamvex::test::payinedit
