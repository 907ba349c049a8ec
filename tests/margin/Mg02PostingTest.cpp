// The MG02 margin posting: client and control legs of a margin date, the reversal of the
// reverse margin date, a repost replacing its run, the questions, "Delete Only" and the checks.
#include <gtest/gtest.h>

#include "core/SessionFixture.h"
#include "core/session/UserRights.h"
#include "margin/posting/MarginPostingScreen.h"
#include "support/Controls.h"

#include <QLineEdit>
#include <QPushButton>
#include "core/schema/import_tables/MarginFileTables.h"
#include "margin/posting/Mg02Posting.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::margin;
using tamvex::test::control;

namespace {

const QString kPostedRows = "SELECT PARTY_CD, DEBIT, CREDIT, NARR, BILLNO, TRN_TYPE, WDATE, VALUE_DATE, SCRIPCD,"
                      " CASE WHEN CONTROLNO IS NULL THEN 'none' ELSE 'no' END FROM SYSADM.PARTYTRN"
                      " WHERE VALUE_DATE = :V ORDER BY TRN_TYPE DESC, BILLNO, PARTY_CD, DEBIT, CREDIT";

}  // namespace

class Mg02Posting : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        ensureTable(s(), kMarginMg02);
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C1', 'ONE'), ('C2', 'TWO'), ('K1', 'MARGIN CONTROL')");
        db().exec("INSERT INTO SYSADM.MARGIN_MG02 (MARGIN_DATE, RECORD_TYPE, CLIENTCD, MARGIN_TOTAL) VALUES"
                  " (:A, '30', 'C1', 50), (:B, '30', 'C1', 100.5), (:B, '30', 'C1', 20), (:B, '30', 'C2', 0),"
                  " (:B, '10', 'C1', 999), (:B, '30', 'NOSUCH', 7)",
                  {{"A", QDate(2024, 6, 13)}, {"B", QDate(2024, 6, 14)}});
    }
    Mg02PostingOptions day(const QString& margin, const QString& reverse) const
    {
        return {margin, reverse, margin, "K1", false};
    }
    QStringList rows(const QDate& v) { return test::tableRows(db(), kPostedRows, {{"V", v}}); }
    qint64 controlNumbers(const QString& party)
    {
        return db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN WHERE BILLNO LIKE :B", {{"B", "MG02/" + party + "/140624"}})
            .toLongLong();
    }
};

TEST_P(Mg02Posting, PostsTheDateAndReversesThePreviousOne)
{
    ui().answer(Answer::Yes);
    ASSERT_EQ(postMg02Margins(s(), day("13-06-2024", "12-06-2024")), Mg02PostingOutcome::Posted);
    EXPECT_EQ(previousMarginDate(s(), QDate(2024, 6, 14)), QDate(2024, 6, 13));
    for (int run = 0; run < 2; ++run) {  // a repost replaces the run
        ui().answer(Answer::Yes);
        ui().clearShown();
        ASSERT_EQ(postMg02Margins(s(), day("14-06-2024", "13-06-2024")), Mg02PostingOutcome::Posted) << run;
        EXPECT_EQ(ui().messageTexts(), QStringList{"MG02 margin of 14-06-2024 posted: 4 vouchers (8 ledger rows)."});
        EXPECT_EQ(rows(QDate(2024, 6, 14)),
                  (QStringList{
                      "C1|20|0|MG02 Margin(14-06-2024)|MG02/C1/140624|N|2024-06-14|2024-06-14|MG02|no",
                      "C1|100.5|0|MG02 Margin(14-06-2024)|MG02/C1/140624|N|2024-06-14|2024-06-14|MG02|no",
                      "K1|0|20|MG02(ONE)|MG02/C1/140624|N|2024-06-14|2024-06-14|MG02|no",
                      "K1|0|100.5|MG02(ONE)|MG02/C1/140624|N|2024-06-14|2024-06-14|MG02|no",
                      "C2|0|0|MG02 Margin(14-06-2024)|MG02/C2/140624|N|2024-06-14|2024-06-14|MG02|no",
                      "K1|0|0|MG02(TWO)|MG02/C2/140624|N|2024-06-14|2024-06-14|MG02|no",
                      "C1|0|50|MG02 RevDlyMarg of (13-06-2024)|MG02/C1/130624|M|2024-06-14|2024-06-14|MG02|none",
                      "K1|50|0|CLNT:ONE|MG02/C1/130624|M|2024-06-14|2024-06-14|MG02|none"}))
            << run;
        EXPECT_EQ(controlNumbers("C1"), 1);  // the client's two rows share one number
    }
    EXPECT_EQ(rows(QDate(2024, 6, 13)).size(), 2);

    // No at the end writes nothing; "Delete Only" removes the date's run and its reversal.
    db().exec("UPDATE SYSADM.MARGIN_MG02 SET MARGIN_TOTAL = 1 WHERE RECORD_TYPE = '30'");
    ui().answer(Answer::No);
    EXPECT_EQ(postMg02Margins(s(), day("14-06-2024", "13-06-2024")), Mg02PostingOutcome::Cancelled);
    EXPECT_EQ(rows(QDate(2024, 6, 14)).size(), 8);
    Mg02PostingOptions del = day("14-06-2024", "13-06-2024");
    del.deleteOnly = true;
    EXPECT_EQ(postMg02Margins(s(), del), Mg02PostingOutcome::Deleted);
    EXPECT_TRUE(rows(QDate(2024, 6, 14)).isEmpty());
    EXPECT_EQ(rows(QDate(2024, 6, 13)).size(), 2);
    EXPECT_EQ(ui().messageTexts().last(), "MG02 Posting Cancelled Successfully!");
}

TEST_P(Mg02Posting, AReverseDateEqualToTheMarginDateReversesTheLegsJustPosted)
{
    ui().answer(Answer::Yes);
    postMg02Margins(s(), day("13-06-2024", "13-06-2024"));
    EXPECT_EQ(test::tableRows(db(), "SELECT PARTY_CD, DEBIT, CREDIT, TRN_TYPE FROM SYSADM.PARTYTRN ORDER BY TRN_TYPE, PARTY_CD"),
              (QStringList{"C1|0|50|M", "K1|50|0|M", "C1|50|0|N", "K1|0|50|N"}));
}

TEST_P(Mg02Posting, ChecksAndBlankCodes)
{
    struct Case {
        Mg02PostingOptions o;
        QString said;
    };
    const Case cases[] = {
        {{"", "13-06-2024", "14-06-2024", "K1"}, "Margin Date is Missing!"},
        {{"14-06-2024", "", "14-06-2024", "K1"}, "Reverse Margin Date is Missing!"},
        {{"14-06-2024", "13-06-2024", "", "K1"}, "Posting Date is Missing!"},
        {{"14-06-2024", "13-06-2024", "14-06-2024", ""}, "Control A/c is Missing!"},
        {{"14-06-2024", "13-06-2024", "14-06-2024", "ZZ"}, "Invalid Code!"},
    };
    for (const Case& c : cases) {
        ui().clearShown();
        EXPECT_EQ(postMg02Margins(s(), c.o), Mg02PostingOutcome::Refused) << c.said.toStdString();
        EXPECT_EQ(ui().messageTexts(), QStringList{c.said});
    }
    // A date without margins and nothing to reverse posts nothing, asks nothing, says so.
    ui().clearShown();
    ui().questions.clear();
    EXPECT_EQ(postMg02Margins(s(), day("15-06-2024", "12-06-2024")), Mg02PostingOutcome::Nothing);
    EXPECT_EQ(ui().messageTexts(), QStringList{"No MG02 margin of 15-06-2024 to post: nothing was posted."});
    EXPECT_TRUE(ui().questions.empty());
    // Deleting a run that is not there says so.
    Mg02PostingOptions del = day("15-06-2024", "12-06-2024");
    del.deleteOnly = true;
    EXPECT_EQ(postMg02Margins(s(), del), Mg02PostingOutcome::Deleted);
    EXPECT_EQ(ui().messageTexts().last(), "No ledger row of this posting was found: nothing was deleted.");
    // A row without a client asks first; No changes nothing.
    db().exec("INSERT INTO SYSADM.MARGIN_MG02 (MARGIN_DATE, RECORD_TYPE, CLIENTCD) VALUES (:B, '20', NULL)", {{"B", QDate(2024, 6, 14)}});
    ui().answer(Answer::No);
    EXPECT_EQ(postMg02Margins(s(), day("14-06-2024", "13-06-2024")), Mg02PostingOutcome::Cancelled);
    EXPECT_EQ(ui().questions.back().text, "Blank Codes Exist. Do You Want to Continue?");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 0);
}

TEST_P(Mg02Posting, TheScreenDerivesItsDatesAndPosts)
{
    s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
    db().exec("INSERT INTO SYSADM.PARAMETERS (MG02CONTROL) VALUES ('K1')");
    s().setToday(QDate(2024, 6, 14));
    std::unique_ptr<QWidget> screen(openMg02Post(s(), nullptr));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Margin(MG02)  Posting");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "14-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "13-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "14-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text4")->text(), "K1");
    ui().answer(Answer::Yes);
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE TRN_TYPE = 'N'").toLongLong(), 6);
}

TAMVEX_ON_ENGINES(Mg02Posting);
