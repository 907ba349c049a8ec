// The MG02 posting by branch (firm Vandu): detail margins of "TM" branches, the audit
// columns, the reversal by net balance per CHQNO class, reposts and posting dates.
#include <gtest/gtest.h>

#include <thread>

#include "core/SessionFixture.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "margin/posting/Mg02Posting.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::margin;

class Mg02BranchPosting : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        s().gCompanyName = "VANDU SECURITIES";
        s().gUserId = "clerk";
        ensureTable(s(), kMarginMg02);
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, BRANCHIND) VALUES ('C1', 'ONE', 'TM1'),"
                  " ('C2', 'TWO', 'TM2'), ('C3', 'THREE', 'XTM'), ('K1', 'CONTROL', 'HO')");
        db().exec("INSERT INTO SYSADM.MARGIN_MG02 (MARGIN_DATE, RECORD_TYPE, CLIENTCD, MARGIN_AMT, MARGIN_TOTAL) VALUES"
                  " (:D, '10', 'C1', 60, NULL), (:D, '10', 'C1', 40.5, NULL), (:D, '10', 'C1', NULL, NULL),"
                  " (:D, '10', 'C2', 10, NULL), (:D, '10', 'C2', -10, NULL), (:D, '10', 'C3', 70, NULL),"
                  " (:D, '30', 'C1', NULL, 999), (:D, '10', 'NOSUCH', 5, NULL)",
                  {{"D", QDate(2024, 6, 14)}});
        // Earlier rows: C1 in two classes, C3 (not a TM branch) in one; rows of other kinds.
        db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, DEBIT, CREDIT, BILLNO, SCRIPCD, SETTNO, EXCHANGE, CHQNO)"
                  " VALUES ('C1', :A, :A, 50, 0, 'MG02', 'MG02', 'N', NULL, 'MG02N'),"
                  " ('C1', :A, :A, 0, 30, 'MG02', 'MG02', 'N', NULL, 'X'),"
                  " ('C3', :A, :A, 20, NULL, 'MG02', 'MG02', 'N', NULL, 'MG02O'),"
                  " ('C2', :A, :A, 5, 0, 'MG02', 'MG02', 'N', 'NSE', 'MG02N'),"
                  " ('C2', :A, :A, 5, 0, 'MG02', 'MG02', NULL, NULL, 'MG02N'),"
                  " ('K1', :A, :A, 0, 50, 'MG02', 'MG02', 'N', NULL, 'MG02N'),"
                  " ('C2', :T, :T, 9, 0, 'MG02', 'MG02', 'N', NULL, 'MG02N')",
                  {{"A", QDate(2024, 6, 13)}, {"T", QDate(2024, 6, 14)}});
    }
    Mg02PostingOptions day(const QString& reverse, const QString& posting = "14-06-2024") const
    {
        return {"14-06-2024", reverse, posting, "K1", false};
    }
    QStringList runRows()
    {
        return test::tableRows(db(),
                               "SELECT PARTY_CD, DEBIT, CREDIT, NARR, CHQNO, ETAX_CLIENT, WDATE, TRN_TYPE, SETTNO, SEGMENT, USERID,"
                               " CASE WHEN CONTROLNO IS NULL THEN 'none' ELSE 'no' END FROM SYSADM.PARTYTRN"
                               " WHERE VALUE_DATE = :V AND BILLNO = 'MG02' AND SETTNO = 'N' AND EXCHANGE IS NULL"
                               " ORDER BY CONTROLNO NULLS LAST, CHQNO, PARTY_CD, DEBIT",
                               {{"V", QDate(2024, 6, 14)}});
    }
};

TEST_P(Mg02BranchPosting, PostsTheTmBranchesAndReversesEachClassByItsNet)
{
    const QStringList expected{
        "C1|100.5|0|Margin(14-06-2024) MG02|MG02N|~|2024-06-14|M|N|NSE|CLERK|no",
        "K1|0|100.5|CLNT:C1-ONE MG02|MG02N|C1|2024-06-14|M|N|NSE|CLERK|no",
        "C1|0|50|RevDlyMarg of %1 M G 0 2|MG02O|~|2024-06-14|M|N|NSE|CLERK|none",
        "C3|0|20|RevDlyMarg of %1 M G 0 2|MG02O|~|2024-06-14|M|N|NSE|CLERK|none",
        "K1|20|0|CLNT:C3-THREE M G 0 2|MG02O|C3|2024-06-14|M|N|NSE|CLERK|none",
        "K1|50|0|CLNT:C1-ONE M G 0 2|MG02O|C1|2024-06-14|M|N|NSE|CLERK|none",
        "C1|30|0|RevDlyMarg of %1|X|~|2024-06-14|M|N|NSE|CLERK|none",
        "K1|0|30|CLNT:C1-ONE|X|C1|2024-06-14|M|N|NSE|CLERK|none"};
    // The earlier C2 row of the margin date is an earlier run's: replaced. A second run, with
    // another reverse date, reverses the same amounts; only the narration follows the date.
    for (const QString reverse : {"13-06-2024", "10-06-2024"}) {
        ui().answer(Answer::Yes);
        ASSERT_EQ(postMg02Margins(s(), day(reverse)), Mg02PostingOutcome::Posted);
        QStringList want;
        for (const QString& row : expected) want << QString(row).replace("%1", reverse);
        EXPECT_EQ(runRows(), want) << reverse.toStdString();
    }
    // Two workstations posting the date at once leave one set of rows.
    {
        auto other = workstation();
        other->ui.answer(Answer::Yes);
        ui().answer(Answer::Yes);
        std::thread b([&] { postMg02Margins(other->session, day("10-06-2024")); });
        postMg02Margins(s(), day("10-06-2024"));
        b.join();
        QStringList want;
        for (const QString& row : expected) want << QString(row).replace("%1", "10-06-2024");
        EXPECT_EQ(runRows(), want);
    }
    // The net of every row of this kind of C1's margin class is now the margin just posted.
    EXPECT_DOUBLE_EQ(db().scalar("SELECT SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'C1'"
                                 " AND SCRIPCD = 'MG02' AND SETTNO = 'N' AND EXCHANGE IS NULL AND CHQNO IN ('MG02N', 'MG02O')")
                         .toDouble(),
                     -100.5);
    // The rows of other kinds stand.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE EXCHANGE = 'NSE' OR SETTNO IS NULL").toLongLong(), 2);

    // "Delete Only" removes the run and nothing else.
    Mg02PostingOptions del = day("13-06-2024");
    del.deleteOnly = true;
    EXPECT_EQ(postMg02Margins(s(), del), Mg02PostingOutcome::Deleted);
    EXPECT_TRUE(runRows().isEmpty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 6);
}

TEST_P(Mg02BranchPosting, APostingDateBeforeTheMarginDateNeverReversesTheRunItself)
{
    for (int run = 0; run < 2; ++run) {
        ui().answer(Answer::Yes);
        ASSERT_EQ(postMg02Margins(s(), day("13-06-2024", "12-06-2024")), Mg02PostingOutcome::Posted);
        EXPECT_EQ(test::tableRows(db(), "SELECT PARTY_CD, DEBIT, CREDIT, CHQNO FROM SYSADM.PARTYTRN WHERE VALUE_DATE = :V"
                                        " AND BILLNO = 'MG02' AND SETTNO = 'N' AND EXCHANGE IS NULL AND PARTY_CD <> 'K1'"
                                        " ORDER BY PARTY_CD, CHQNO",
                                  {{"V", QDate(2024, 6, 14)}}),
                  (QStringList{"C1|100.5|0|MG02N", "C1|0|50|MG02O", "C1|30|0|X", "C3|0|20|MG02O"}))
            << run;
    }
}

TEST_P(Mg02BranchPosting, NoOrBlankCodesChangeNothing)
{
    ui().answer(Answer::No);
    EXPECT_EQ(postMg02Margins(s(), day("13-06-2024")), Mg02PostingOutcome::Cancelled);
    db().exec("INSERT INTO SYSADM.MARGIN_MG02 (MARGIN_DATE, RECORD_TYPE, CLIENTCD) VALUES (:D, '10', NULL)", {{"D", QDate(2024, 6, 14)}});
    ui().answer(Answer::No);
    EXPECT_EQ(postMg02Margins(s(), day("13-06-2024")), Mg02PostingOutcome::Cancelled);
    EXPECT_EQ(ui().questions.back().text, "Blank Codes Exist. Do You Want to Continue?");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 7);
    Mg02PostingOptions noControl = day("13-06-2024");
    noControl.controlAccount = "ZZ";
    EXPECT_EQ(postMg02Margins(s(), noControl), Mg02PostingOutcome::Refused);
    EXPECT_EQ(ui().messageTexts().last(), "Invalid Code!");
}

TAMVEX_ON_ENGINES(Mg02BranchPosting);
