// The pay-in screen: opening from its menu entry, the firm switches of its set-up, the
// settlement's boxes and early pay-in dates, the three Show passes with the steps that other
// folders hook in, and the grid.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "PayinEditFixture.h"
#include "payin/payin_edit/PayinCalc.h"
#include "payin/payin_edit/PayinEditExp.h"
#include "payin/payin_edit/PayinEditHooks.h"
#include "payin/payin_edit/PayinGrid.h"
#include "platform/ui/EditGrid.h"

namespace tamvex::test::payinedit {

using namespace payin;

class PayinScreenTest : public PayinEditTest {
protected:
    void SetUp() override
    {
        PayinEditTest::SetUp();
        payinEditHooks() = {};
    }
    void TearDown() override
    {
        payinEditHooks() = {};
        PayinEditTest::TearDown();
    }
    // Two clients who owe S1, with unpaid stock received on two dates before the pay-out.
    void twoClients()
    {
        scrip("S1");
        client("A");
        client("B", {{"BRANCHIND", ""}});
        owes("A", "S1", 100);
        owes("B", "S1", 30);
        unpaid("A", "S1", 60, kTrade.addDays(-1), "N1");
        unpaid("A", "S1", 50, kTrade, "C1", "01208160");
        unpaid("B", "S1", 30, kTrade, "C1", "01208160");
        insert("SYSADM.RATEFILE", {{"RATE_CODE", "S1"}, {"RATE_SETTNO", "NN24100"}, {"RDATE", kTrade}, {"CLOS", 12.5}});
    }
    std::vector<QStringList> gridRows(EditGrid* grid, std::initializer_list<int> cols)
    {
        std::vector<QStringList> out;
        for (int r = 1; r < grid->rows(); ++r) {
            QStringList cells;
            for (int c : cols) cells << grid->cellText(r, c);
            out.push_back(cells);
        }
        return out;
    }
};

TEST_P(PayinScreenTest, OpensFromItsMenuOnTheLatestSettlementWithItsDates)
{
    twoClients();
    insert("SYSADM.SETTFILE", {{"SETTNO", "BR24300"}, {"PERIODFROM", s().today()}});
    auto* w = qobject_cast<PayinEditExp*>(openFromMenu("mnpayineditexp", "PayinEditExp"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Payin Edit/Export");
    // Today's list holds BR24300 only, which is never loaded: the latest NN settlement is.
    ASSERT_EQ(w->List1->count(), 1);
    EXPECT_EQ(w->List1->item(0)->text(), "BR24300");
    EXPECT_EQ(w->settNo(), "NN24100");
    EXPECT_EQ(w->Text1->text(), "12-06-2024");
    EXPECT_EQ(w->Text2->text(), "14-06-2024");  // captioned "Payin Date": the pay-out date
    EXPECT_EQ(w->Text13->text(), "13-06-2024");
    EXPECT_EQ(w->Text10->text(), "2024100");
    EXPECT_TRUE(w->Text12->text().endsWith("PAYIN_NN24100.txt"));
    EXPECT_EQ(w->Text8->text(), "PAYIN");
    EXPECT_EQ(w->benCode(), "CUSPA");
    EXPECT_FALSE(w->Label16->isVisible());
    EXPECT_FALSE(w->Check8->isVisible());
    EXPECT_TRUE(w->Command4->isVisible());   // the allocation step, wired by registerPayinScreens
    EXPECT_FALSE(w->Command23->isVisible());  // "Update" waits for the access code
    EXPECT_EQ(gridRows(w->FP1, {1}), (std::vector<QStringList>{{"11-06-2024"}, {"12-06-2024"}}));

    // A settlement without a calendar row keeps no dates; the path follows the number.
    w->Combo1->setEditText("NN29999");
    w->Combo1_Click();
    EXPECT_EQ(w->Text1->text(), "");
    EXPECT_TRUE(w->Text12->text().endsWith("PAYIN_NN29999.txt"));
    // "Adjust Date" bounds the dates; "Pre Payin" enables its reference.
    w->Combo1->setEditText("NN24100");
    w->Text21->setText("12-06-2024");
    w->Combo1_LostFocus();
    EXPECT_EQ(gridRows(w->FP1, {1}), (std::vector<QStringList>{{"11-06-2024"}}));
    w->Check4->click();
    EXPECT_TRUE(w->Text15->isEnabled());
    w->Text15->setText("X");
    w->Check4->click();
    EXPECT_FALSE(w->Text15->isEnabled());
    EXPECT_EQ(w->Text15->text(), "");
}

TEST_P(PayinScreenTest, FirmSwitchesOfTheSetUp)
{
    struct Case {
        const char* company;
        QVariant dematNew;
        bool benCodeShown, consolidate, consolidateEnabled, dematNewFlag;
    };
    const Case cases[] = {
        {"MERIDIAN", QVariant(), false, true, true, false},  {"MERIDIAN", "Y", false, false, false, true},
        {"QOMBER SEC", "Y", true, false, true, true},          {"BRENIK LTD", "Y", false, true, true, true},
        {"Qomber Sec", "Y", true, false, false, true},         {"Durmo Fin", "N", true, true, true, false},
    };
    insert("SYSADM.PARAMETERS", {{"PAYIN_MANUAL", "N"}});
    for (const Case& c : cases) {
        db().exec("DELETE FROM SYSADM.PARA");
        insert("SYSADM.PARA", {{"DEMAT_NEW", c.dematNew}});
        s().gCompanyName = c.company;
        auto* w = new PayinEditExp(s());
        w->show();
        EXPECT_EQ(w->Label16->isVisible(), c.benCodeShown) << c.company;
        EXPECT_EQ(w->Check8->isVisible(), c.benCodeShown) << c.company;
        EXPECT_EQ(w->Check2->isChecked(), c.consolidate) << c.company;
        EXPECT_EQ(w->Check2->isEnabled(), c.consolidateEnabled) << c.company;
        EXPECT_EQ(w->dematNew(), c.dematNewFlag) << c.company;
        EXPECT_FALSE(w->manualEntryAllowed());
        delete w;
    }
}

TEST_P(PayinScreenTest, PerDatePassComputesAllocatesAndPostsEachDateThenShowsTheGrid)
{
    twoClients();
    std::vector<QString> steps;
    payinEditHooks().autoAllocate = [&](PayinEditExp& w) {
        steps.push_back("allocate " + w.payinDate().toString("dd-MM"));
        db().exec("UPDATE SYSADM.BENPAYIN SET TRFBAL = BENBAL WHERE DDATE = :D AND CLIENTCD = 'A'", {{"D", w.payinDate()}});
    };
    payinEditHooks().updateDematLedger = [&](PayinEditExp& w) {
        steps.push_back("post " + w.payinDate().toString("dd-MM"));
        EXPECT_TRUE(w.passPosting().confirmed);
        ++w.passPosting().pairs;
    };
    auto* w = new PayinEditExp(s());
    EXPECT_TRUE(w->Command4->isVisibleTo(w));
    w->Check11->setChecked(true);
    // No to the pass's one question: nothing is computed and nothing is said.
    ui().answer(Answer::No);
    w->Command2_Click();
    EXPECT_EQ(ui().questions.back(), (Shown{"Update the demat ledger for 2 receipt dates?", "Confirm", Icon::Question}));
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(payinRows().empty());
    EXPECT_TRUE(ui().messages.empty());

    ui().answer(Answer::Yes);
    w->Command2_Click();
    EXPECT_EQ(ui().questions.size(), 2u);  // once per Show
    EXPECT_EQ(steps, (std::vector<QString>{"allocate 11-06", "post 11-06", "allocate 12-06", "post 12-06"}));
    EXPECT_EQ(ui().messages.back().text, " Process Completed Successfully: 2 pairs posted for 2 receipt dates.");
    EXPECT_EQ(ui().messages.back().title, "Message");
    EXPECT_EQ(w->Label21->text(), "Update - 12-06-2024");
    // The 11th takes both of A's scrolls, the 12th the later one; B's scroll on the 12th twice.
    EXPECT_EQ(payinRows("CLIENTCD, DDATE, SCROLLNO, BENBAL"),
              (std::vector<QStringList>{{"A", "2024-06-11", "C1", "50"}, {"A", "2024-06-11", "N1", "60"},
                                        {"A", "2024-06-12", "C1", "50"}, {"B", "2024-06-11", "C1", "30"},
                                        {"B", "2024-06-12", "C1", "30"}}));
    EXPECT_EQ(gridRows(w->Grid1, {kColClient, kColClientName, kColIsin, kColSettBal, kColDematBal, kColBenBal, kColTrfBal,
                                  kColRate, kColValuation, kColBranch, kColBenCode})
                  .front(),
              (QStringList{"A", "NAME OF A", "INES1", "100", "110", "50", "50.00", "12.50", "625.00", "HO", "CUSPA"}));
    EXPECT_EQ(w->Grid1->rows(), 7);  // five rows and the empty one
    // Each line shows its receipt date: a client's lines of one scrip are told apart.
    EXPECT_EQ(w->Grid1->cellText(0, kColReceiptDate), "Rcpt. Date");
    EXPECT_EQ(gridRows(w->Grid1, {kColClient, kColReceiptDate}),
              (std::vector<QStringList>{{"A", "11-06-2024"}, {"A", "11-06-2024"}, {"A", "12-06-2024"}, {"B", "11-06-2024"},
                                        {"B", "12-06-2024"}, {"", ""}}));
    EXPECT_EQ(w->Grid1->cellText(5, kColBranch), "HO");
    EXPECT_EQ(w->Text14->text(), "2000.00");  // (50 + 60 + 50) x 12.50
    EXPECT_TRUE(w->boxesMatchGrid());
    w->Text3->setText("B");
    EXPECT_FALSE(w->boxesMatchGrid());
    EXPECT_EQ(ui().messages.back().title, "Validate");
    delete w;
}

TEST_P(PayinScreenTest, AllAccountPassAllocatesAndSavesEachPreferredAccount)
{
    twoClients();
    unpaid("A", "S1", 40, kTrade, "P1", "IN300999", "POOLHO");
    insert("SYSADM.BENPREF", {{"EXCHANGE", "N"}, {"BENCODE", "POOLHO"}, {"SLNO", 2}});
    insert("SYSADM.BENPREF", {{"EXCHANGE", "N"}, {"BENCODE", "CUSPA"}, {"SLNO", 1}});
    insert("SYSADM.BENPREF", {{"EXCHANGE", "B"}, {"BENCODE", "OTHER"}, {"SLNO", 1}});
    std::vector<QString> saved;
    payinEditHooks().autoAllocate = [&](PayinEditExp& w) {
        db().exec("UPDATE SYSADM.BENPAYIN SET TRFBAL = 7 WHERE BENCODE = :B", {{"B", w.benCode()}});
    };
    payinEditHooks().save = [&](PayinEditExp& w) {
        for (int r = 1; r < w.Grid1->rows() - 1; ++r) saved.push_back(w.benCode() + " " + w.Grid1->cellText(r, kColTrfBal));
    };
    auto* w = new PayinEditExp(s());
    w->Check8->setChecked(true);
    w->Check1->setChecked(true);
    w->FP1->setCellText(1, 1, QString());  // no first receipt date: not the per-date pass
    w->Text9->clear();
    w->Command2_Click();
    EXPECT_EQ(ui().messages.back().text, "Execution Date is Required.");
    EXPECT_TRUE(payinRows().empty());

    w->Text9->setText("14-06-2024");
    ui().answer(Answer::Yes);  // refresh
    w->Command2_Click();
    EXPECT_EQ(ui().questions.back().text, "Are you sure to refresh?");
    EXPECT_EQ(ui().messages.back().text, "Payin Process Done.");
    EXPECT_EQ(saved, (std::vector<QString>{"CUSPA 7.00", "CUSPA 7.00", "CUSPA 7.00", "POOLHO 7.00"}));
    EXPECT_EQ(w->benCode(), "POOLHO");
    EXPECT_EQ(payinRows("BENCODE, SCROLLNO, DDATE"),
              (std::vector<QStringList>{{"CUSPA", "C1", ""}, {"CUSPA", "C1", ""}, {"CUSPA", "N1", ""}, {"POOLHO", "P1", ""}}));
    EXPECT_TRUE(ui().unexpected.isEmpty());
    delete w;
}

TEST_P(PayinScreenTest, PlainShowMessagesOfTheComputation)
{
    twoClients();
    insert("SYSADM.RATEFILE", {{"RATE_CODE", "S1"}, {"RATE_SETTNO", "NN24100"}, {"RDATE", kTrade}, {"CLOS", 13.0}});
    insert("SYSADM.SHAREMST", {{"SH_CODE", "S2"}, {"SH_NAME", "NO ISIN"}});
    owes("A", "S2", 10);
    unpaid("A", "S2", 10, kTrade, "C2");
    auto* w = new PayinEditExp(s());
    w->Text21->setText("01-01-2024");
    w->sEttno_ORD();  // no receipt dates before then
    w->Check1->setChecked(true);
    ui().answer(Answer::No);   // no refresh
    ui().answer(Answer::No);   // do not go on without ISIN
    w->Command2_Click();
    EXPECT_TRUE(ui().questions.back().text.startsWith("These scrips have no ISIN:\nS2  NO ISIN"));
    EXPECT_TRUE(w->Check1->isChecked());
    ui().answer(Answer::Yes);  // refresh
    ui().answer(Answer::Yes);  // go on
    w->Command2_Click();
    EXPECT_EQ(ui().messages.back().text, "Double Closing Rate in Settlement: NN24100");
    EXPECT_EQ(ui().messages.back().title, "Error");
    EXPECT_TRUE(w->Check1->isChecked());
    EXPECT_EQ(payinRows("SCRIPCD, SCROLLNO").size(), 4u);  // every scroll, once
    // The grid: the other scrip's rate is missing; "Ignore Nil trfbal" hides untransferred rows.
    EXPECT_EQ(w->Grid1->rows(), 6);
    db().exec("UPDATE SYSADM.BENPAYIN SET TRFBAL = 5 WHERE SCRIPCD = 'S2'");
    w->Check10->setChecked(true);
    w->Option2->setChecked(true);
    w->SHOWDATA();
    EXPECT_EQ(gridRows(w->Grid1, {kColScrip, kColTrfBal, kColRate, kColValuation}),
              (std::vector<QStringList>{{"S2", "5.00", "0.00", "0.00"}, {"", "", "", ""}}));
    EXPECT_EQ(w->Text14->text(), "0.00");
    delete w;
}

TEST_P(PayinScreenTest, GridRatesByStation)
{
    scrip("S1");
    client("A");
    for (const char* sett : {"NN24100", "BR24100", "XX24100"})
        insert("SYSADM.BENPAYIN", {{"SETTNO", sett}, {"CLIENTCD", "A"}, {"SCRIPCD", "S1"}, {"TRFBAL", 3.0}});
    insert("SYSADM.BENPAYIN", {{"SETTNO", "NN24100"}, {"CLIENTCD", "GONE"}, {"SCRIPCD", "S1"}, {"TRFBAL", 3.0}});
    insert("SYSADM.RATEFILE", {{"RATE_CODE", "S1"}, {"RATE_SETTNO", "NN24100"}, {"CLOS", 10.0}});
    insert("SYSADM.CLGRATE", {{"CLG_SCRIPCD", "S1"}, {"CLG_SETTNO", "BR24100"}, {"CLG_RATE", 20.0}});
    struct Case {
        const char* sett;
        double rate;
    };
    for (const Case& c : {Case{"NN24100", 10}, Case{"BR24100", 20}, Case{"XX24100", 0}}) {
        PayinGridOptions o;
        o.settNo = c.sett;
        const auto rows = payinGridRows(s(), o);
        ASSERT_EQ(rows.size(), 1u) << c.sett;
        EXPECT_DOUBLE_EQ(rows[0].rate, c.rate) << c.sett;
        EXPECT_DOUBLE_EQ(rows[0].valuation, 3 * c.rate) << c.sett;
    }
}

TAMVEX_ON_ENGINES(PayinScreenTest);

}  // namespace tamvex::test::payinedit
