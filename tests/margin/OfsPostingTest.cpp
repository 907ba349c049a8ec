// The OFS bid margin posting: the four kinds of pairs, their dates, narrations and control
// numbers, a repost replacing the settlement's rows (also from a second workstation at once),
// the questions, "Delete Only" and the screen's settlement dates.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <thread>

#include "core/SessionFixture.h"
#include "core/session/UserRights.h"
#include "margin/posting/MarginPostingScreen.h"
#include "margin/posting/MarginPostingTables.h"
#include "margin/posting/OfsPosting.h"
#include "support/Controls.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::margin;
using tamvex::test::control;

namespace {

const QDate kOfsDay(2024, 6, 14);

}  // namespace

class OfsPosting : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        ensureTable(s(), kOfsMargin);
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C1', 'ONE'), ('C2', 'TWO'), ('OFSBID', 'OFS CONTROL')");
        db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PAYINDATE, PAYOUTDATE) VALUES"
                  " ('NH24001', :D, :I, :O), ('BH24001', :D, :I, :O)",
                  {{"D", kOfsDay}, {"I", QDate(2024, 6, 15)}, {"O", QDate(2024, 6, 18)}});
        // C1: XYZ allotted in full, ABC nothing allotted; C2: XYZ in part, twice the same bid.
        db().exec("INSERT INTO SYSADM.OFSMARGIN (CLIENT, SYM, BIDPRICE, BIDQTY, ALLOTQTY, TOTAL_BID_AMOUNT, EXCH, OFSSETTNO, DT) VALUES"
                  " ('C1', 'XYZ', 100, 10, 10, 1000, 'NSE', :S, :D), ('C1', 'ABC', 50, 10, 0, 500, 'NSE', :S, :D),"
                  " ('C2', 'XYZ', 100, 10, 4, 1000, 'NSE', :S, :D), ('C2', 'XYZ', 100, 10, 4, 1000, 'NSE', :S, :D),"
                  " ('NOSUCH', 'XYZ', 1, 1, 0, 1, 'NSE', :S, :D), ('C1', 'XYZ', 1, 1, 0, 1, 'BSE', :S, :D),"
                  " ('C1', 'XYZ', 1, 1, 0, 1, 'NSE', 'NH24002', :D), ('C1', 'XYZ', 1, 1, 0, 1, 'NSE', :S, :E)",
                  {{"S", "NH24001"}, {"D", kOfsDay}, {"E", QDate(2024, 6, 13)}});
        // An earlier run of the settlement (another date) and a row of another settlement.
        db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, DEBIT, CREDIT, BILLNO, SCRIPCD, SETTNO, TRN_TYPE) VALUES"
                  " ('C1', :E, 7, 0, 'OFSMGN', 'OFS', 'NH24001', 'M'), ('C1', :E, 8, 0, 'OFSMGN', 'OFS', 'NH24002', 'M')",
                  {{"E", QDate(2024, 6, 10)}});
    }
    OfsPostingOptions run(const QString& sett = "NH24001") const
    {
        return {"NSE", sett, kOfsDay, kOfsDay, QDate(2024, 6, 15), QDate(2024, 6, 18), "OFSBID", false};
    }
    QStringList rows(const QString& sett = "NH24001")
    {
        return test::tableRows(db(),
                               "SELECT PARTY_CD, DEBIT, CREDIT, NARR, WDATE, VALUE_DATE, ETAX_CLIENT, SEGMENT FROM SYSADM.PARTYTRN"
                               " WHERE SETTNO = :S AND BILLNO = 'OFSMGN' AND SCRIPCD = 'OFS' AND TRN_TYPE = 'M'"
                               " ORDER BY WDATE, NARR, PARTY_CD, DEBIT, CREDIT",
                               {{"S", sett}});
    }
};

TEST_P(OfsPosting, PostsDebitsCreditsAndReversalsAndReplacesTheSettlement)
{
    const QStringList expected{
        "C1|500|0|OFS Margin(14-06-2024 - NSE)-ABC|2024-06-14|2024-06-14|~|NSE",
        "OFSBID|0|500|OFS Margin(14-06-2024 - NSE)-ABC|2024-06-14|2024-06-14|C1|NSE",
        "C1|1000|0|OFS Margin(14-06-2024 - NSE)-XYZ|2024-06-14|2024-06-14|~|NSE",
        "C2|2000|0|OFS Margin(14-06-2024 - NSE)-XYZ|2024-06-14|2024-06-14|~|NSE",
        "OFSBID|0|1000|OFS Margin(14-06-2024 - NSE)-XYZ|2024-06-14|2024-06-14|C1|NSE",
        "OFSBID|0|2000|OFS Margin(14-06-2024 - NSE)-XYZ|2024-06-14|2024-06-14|C2|NSE",
        "C1|0|500|OFS Margin Credit(14-06-2024 - NSE)-ABC|2024-06-15|2024-06-14|~|NSE",
        "OFSBID|500|0|OFS Margin Credit(14-06-2024 - NSE)-ABC|2024-06-15|2024-06-14|C1|NSE",
        "C2|0|600|OFS Margin Credit(14-06-2024 - NSE)-XYZ|2024-06-15|2024-06-14|~|NSE",
        "C2|0|600|OFS Margin Credit(14-06-2024 - NSE)-XYZ|2024-06-15|2024-06-14|~|NSE",
        "OFSBID|600|0|OFS Margin Credit(14-06-2024 - NSE)-XYZ|2024-06-15|2024-06-14|C2|NSE",
        "OFSBID|600|0|OFS Margin Credit(14-06-2024 - NSE)-XYZ|2024-06-15|2024-06-14|C2|NSE",
        "C1|0|1000|OFS RevMargin(14-06-2024-NSE)-XYZ|2024-06-18|2024-06-18|~|NSE",
        "C2|0|400|OFS RevMargin(14-06-2024-NSE)-XYZ|2024-06-18|2024-06-18|~|NSE",
        "OFSBID|400|0|OFS RevMargin(14-06-2024-NSE)-XYZ|2024-06-18|2024-06-18|C2|NSE",
        "OFSBID|1000|0|OFS RevMargin(14-06-2024-NSE)-XYZ|2024-06-18|2024-06-18|C1|NSE"};
    for (int pass = 0; pass < 2; ++pass) {
        ui().answer(Answer::Yes);
        ui().clearShown();
        ASSERT_EQ(postOfsMargins(s(), run()), PostingOutcome::Posted);
        EXPECT_EQ(rows(), expected) << pass;
        EXPECT_EQ(ui().messageTexts(), QStringList{"OFS margin of settlement NH24001 posted: 8 vouchers (16 ledger rows)."});
    }
    // One number per client for its debits, one per client for its full reversals, one per
    // bid for the other two kinds: 2 + 1 + 3 + 1.
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN WHERE SETTNO = 'NH24001'").toLongLong(), 7);
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'C1' AND WDATE = :D", {{"D", kOfsDay}})
                  .toLongLong(),
              1);
    EXPECT_EQ(rows("NH24002").size(), 1);  // another settlement stands

    // Two workstations reposting at once leave one set of rows.
    auto other = workstation();
    other->ui.answer(Answer::Yes);
    ui().answer(Answer::Yes);
    std::thread b([&] { postOfsMargins(other->session, run()); });
    postOfsMargins(s(), run());
    b.join();
    EXPECT_EQ(rows(), expected);

    // No at the end, and "Delete Only".
    db().exec("UPDATE SYSADM.OFSMARGIN SET TOTAL_BID_AMOUNT = 1");
    ui().answer(Answer::No);
    EXPECT_EQ(postOfsMargins(s(), run()), PostingOutcome::Cancelled);
    EXPECT_EQ(rows(), expected);
    OfsPostingOptions del = run();
    del.deleteOnly = true;
    EXPECT_EQ(postOfsMargins(s(), del), PostingOutcome::Deleted);
    EXPECT_EQ(ui().messageTexts().last(), "OFS Margin Posting Cancelled Successfully!");
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(rows("NH24002").size(), 1);
    // Deleted again: nothing left, and it says so.
    EXPECT_EQ(postOfsMargins(s(), del), PostingOutcome::Deleted);
    EXPECT_EQ(ui().messageTexts().last(), "No ledger row of this posting was found: nothing was deleted.");
}

TEST_P(OfsPosting, EdgesOfTheRun)
{
    // A settlement not beginning "N" posts the segment BSE.
    db().exec("UPDATE SYSADM.OFSMARGIN SET OFSSETTNO = 'BH24001' WHERE OFSSETTNO = 'NH24001'");
    ui().answer(Answer::Yes);
    postOfsMargins(s(), run("BH24001"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE SETTNO = 'BH24001' AND SEGMENT = 'BSE'").toLongLong(), 16);
    // An empty settlement, or one without bids, deletes and posts nothing, asks nothing and
    // says why.
    const qint64 before = db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong();
    const struct {
        const char* sett;
        bool deleteOnly;
        PostingOutcome outcome;
        const char* said;
    } idle[] = {{"", false, PostingOutcome::Refused, "Sett No. is Missing!"},
                {" ", true, PostingOutcome::Refused, "Sett No. is Missing!"},
                {"NH24001", false, PostingOutcome::Nothing,
                 "No OFS bid of NSE on 14-06-2024 for settlement NH24001 to post: nothing was posted."}};
    for (const auto& c : idle) {
        OfsPostingOptions o = run(c.sett);
        o.deleteOnly = c.deleteOnly;
        ui().clearShown();
        ui().questions.clear();
        ui().answer(Answer::Yes);
        EXPECT_EQ(postOfsMargins(s(), o), c.outcome) << c.said;
        EXPECT_EQ(ui().messageTexts(), QStringList{c.said});
        EXPECT_TRUE(ui().questions.empty()) << c.said;
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), before);
    }
    ui().answers.clear();
    // Blank codes of the date and exchange are asked about first; No changes nothing.
    db().exec("INSERT INTO SYSADM.OFSMARGIN (CLIENT, EXCH, OFSSETTNO, DT) VALUES (NULL, 'NSE', 'OTHER', :D)", {{"D", kOfsDay}});
    OfsPostingOptions del = run("BH24001");
    del.deleteOnly = true;
    ui().answer(Answer::No);
    EXPECT_EQ(postOfsMargins(s(), del), PostingOutcome::Cancelled);
    EXPECT_EQ(ui().questions.back().text, "Blank Codes Exist. Do You Want to Continue?");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), before);
    // The control account is checked first.
    for (const auto& [account, said] : {std::pair{"", "Control A/c is Missing!"}, std::pair{"NOPE", "Invalid Code!"}}) {
        OfsPostingOptions o = run();
        o.controlAccount = account;
        EXPECT_EQ(postOfsMargins(s(), o), PostingOutcome::Refused);
        EXPECT_EQ(ui().messageTexts().last(), said);
    }
}

TEST_P(OfsPosting, TheFrameTakesTheSettlementOfTheDayAndItsDates)
{
    s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
    s().setToday(kOfsDay);
    std::unique_ptr<QWidget> screen(openMg02Post(s(), nullptr));
    ASSERT_TRUE(screen);
    auto* sett = control<QComboBox>(*screen, "Combo3");
    EXPECT_EQ(sett->currentText(), "NH24001");
    EXPECT_EQ(sett->count(), 2);
    EXPECT_EQ(control<QLineEdit>(*screen, "Text10")->text(), "OFSBID");
    EXPECT_EQ(control<QDateEdit>(*screen, "DTP2")->date(), kOfsDay);
    sett->setEditText("nh24001");
    emit sett->lineEdit()->editingFinished();
    EXPECT_EQ(sett->currentText(), "NH24001");
    EXPECT_EQ(control<QDateEdit>(*screen, "DTP2")->date(), QDate(2024, 6, 15));
    EXPECT_EQ(control<QDateEdit>(*screen, "DTP4")->date(), QDate(2024, 6, 18));
    ui().answer(Answer::Yes);
    control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(rows().size(), 16);
    EXPECT_EQ(control<QLineEdit>(*screen, "Text6")->text(), "C2");  // the last client made
}

TAMVEX_ON_ENGINES(OfsPosting);
