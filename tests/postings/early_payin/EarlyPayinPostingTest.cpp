// Early pay-in posting: the rows of each variant and date case, one control number per client,
// credits and reversals that net to nothing, the run posted once (checked inside the run),
// Delete then repost, the "E-" accounts, firm Vandu, and a failing insert that leaves nothing.
#include <gtest/gtest.h>

#include <QThread>
#include <thread>

#include "core/SessionFixture.h"
#include "postings/early_payin/EarlyPayinPosting.h"
#include "support/RefuseInserts.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::early_payin;

namespace {

void deliver(Db& db, const QString& code, const QString& scrip, double qty)
{
    db.exec("INSERT INTO SYSADM.DEMATLGR (DDATE, SCROLLDATE, SETTNO, CLIENTCD, SCRIPCD, CREDIT, DEBIT, TRXTYPE, REMARK)"
            " VALUES (:D, :D, 'N2024110', :C, :SC, :Q, 0, 'C', 'EDIS')",
            {{"D", QDate(2024, 6, 14)}, {"C", code}, {"SC", scrip}, {"Q", qty}});
}

void sell(Db& db, const QString& code, const QString& scrip, double qty, double rate)
{
    db.exec("INSERT INTO SYSADM.TRNMAST_SUMM (TRN_SETTNO, TRN_CLIENTCD, TRN_SCRIP, TRN_QTY, TRN_MKTRATE, TRN_BROKTYPE)"
            " VALUES ('N2024110', :C, :SC, :Q, :R, 'DL')",
            {{"C", code}, {"SC", scrip}, {"Q", -qty}, {"R", rate}});
}

// C1: 850.40 (680.32 + 170.08); C2: 2.5 at 10.63 = 26.58 (21.26 + 5.32); C3 sold nothing.
void addFixture(Db& db)
{
    deliver(db, "C1", "S1", 100);
    sell(db, "C1", "S1", 60, 10);
    sell(db, "C1", "S1", 20, 12.5);
    deliver(db, "C2", "S2", 2.5);
    sell(db, "C2", "S2", 10, 10.625);
    deliver(db, "C3", "S3", 10);
}

PostingRun run(const char* next, bool edis = false)
{
    PostingRun r;
    r.creditDate = "14-06-2024";
    r.settNo = "N2024110";
    r.controlCode = "CTRL";
    r.payoutDate = "18-06-2024";
    r.nextDate = next;
    r.edis = edis;
    return r;
}

const char* kC1Rows = "SELECT PARTY_CD, WDATE, TR_DATE, VALUE_DATE, DEBIT, CREDIT, BILLNO FROM SYSADM.PARTYTRN"
                      " WHERE PARTY_CD = 'E-C1' OR ETAX_CLIENT = 'E-C1' ORDER BY BILLNO, WDATE, PARTY_CD, DEBIT + CREDIT";

qint64 count(Db& db, const char* sql) { return db.scalar(QString::fromLatin1(sql)).toLongLong(); }

}  // namespace

class EarlyPayinPosting : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        addFixture(db());
    }
};

TEST_P(EarlyPayinPosting, RowsOfEachVariantAndDateCase)
{
    const QString v = "EPI/E-C1-N2024110", r = "EPIR/E-C1-N2024110";
    auto leg = [](const char* party, const char* wdate, const char* valueDate, const char* debit, const char* credit,
                  const QString& bill) {
        return QStringLiteral("%1|%2|2024-06-14|%3|%4|%5|%6").arg(party, wdate, valueDate, debit, credit, bill);
    };
    const struct {
        const char* name;
        PostingRun run;
        QStringList c1;
        bool nets;
    } cases[] = {
        {"POST, next date before payout", run("17-06-2024"),
         {leg("CTRL", "2024-06-14", "2024-06-14", "680.32", "0", v), leg("E-C1", "2024-06-14", "2024-06-14", "0", "680.32", v),
          leg("CTRL", "2024-06-17", "2024-06-14", "170.08", "0", v), leg("E-C1", "2024-06-17", "2024-06-14", "0", "170.08", v),
          leg("CTRL", "2024-06-18", "2024-06-18", "0", "850.4", r), leg("E-C1", "2024-06-18", "2024-06-18", "850.4", "0", r)},
         true},
        {"POST, next date is payout", run("18-06-2024"),
         {leg("CTRL", "2024-06-14", "2024-06-14", "850.4", "0", v), leg("E-C1", "2024-06-14", "2024-06-14", "0", "850.4", v),
          leg("CTRL", "2024-06-18", "2024-06-18", "0", "850.4", r), leg("E-C1", "2024-06-18", "2024-06-18", "850.4", "0", r)},
         true},
        {"POST_NEW, next date apart", run("17-06-2024", true),
         {leg("CTRL", "2024-06-14", "2024-06-14", "680.32", "0", v), leg("E-C1", "2024-06-14", "2024-06-14", "0", "680.32", v),
          leg("CTRL", "2024-06-18", "2024-06-18", "0", "680.32", r), leg("E-C1", "2024-06-18", "2024-06-18", "680.32", "0", r)},
         true},
        {"POST_NEW, next date is credit date", run("14-06-2024", true),
         {leg("CTRL", "2024-06-14", "2024-06-14", "170.08", "0", v), leg("CTRL", "2024-06-14", "2024-06-14", "680.32", "0", v),
          leg("E-C1", "2024-06-14", "2024-06-14", "0", "170.08", v), leg("E-C1", "2024-06-14", "2024-06-14", "0", "680.32", v),
          leg("CTRL", "2024-06-18", "2024-06-18", "0", "170.08", r), leg("CTRL", "2024-06-18", "2024-06-18", "0", "680.32", r),
          leg("E-C1", "2024-06-18", "2024-06-18", "170.08", "0", r), leg("E-C1", "2024-06-18", "2024-06-18", "680.32", "0", r)},
         true},
        // As specified: the voucher carries AMT, the reversal PER_80.
        {"POST_NEW, next date is payout", run("18-06-2024", true),
         {leg("CTRL", "2024-06-14", "2024-06-14", "850.4", "0", v), leg("E-C1", "2024-06-14", "2024-06-14", "0", "850.4", v),
          leg("CTRL", "2024-06-18", "2024-06-18", "0", "680.32", r), leg("E-C1", "2024-06-18", "2024-06-18", "680.32", "0", r)},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM SYSADM.PARTYTRN");
        // An earlier run's reversal of the settlement on the payout date, and another voucher on it.
        db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, TR_DATE, BILLNO, SETTNO, CHQNO, DEBIT, CREDIT) VALUES"
                  " ('E-C9', :P, :E, 'EPIR/E-C9-N2024110', 'N2024110', 'EPI', 5, 0),"
                  " ('E-C9', :P, :E, 'BPV/1', 'N2024110', 'EPI', 1, 0)",
                  {{"P", QDate(2024, 6, 18)}, {"E", QDate(2024, 6, 13)}});
        const PostResult res = c.run.edis ? POST_NEW(s(), c.run) : POST(s(), c.run);
        EXPECT_EQ(res.outcome, PostOutcome::Posted);
        EXPECT_EQ(res.clients, 2);
        EXPECT_EQ(test::tableRows(db(), kC1Rows), c.c1);
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'E-C2' OR ETAX_CLIENT = 'E-C2'"),
                  c.c1.size());
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE PARTY_CD LIKE '%C3' OR ETAX_CLIENT LIKE '%C3'"), 0);
        // One control number per client, each its own.
        EXPECT_EQ(test::tableRows(db(), "SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN WHERE CHQNO = 'EPI' AND"
                                        " TR_DATE = :D GROUP BY PARTY_CD, ETAX_CLIENT HAVING PARTY_CD <> 'CTRL'",
                                  {{"D", QDate(2024, 6, 14)}}),
                  QStringList({"1", "1"}));
        EXPECT_EQ(count(db(), "SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN WHERE SETTNO = 'N2024110' AND CONTROLNO IS NOT NULL"), 2);
        if (c.nets) {
            EXPECT_EQ(test::tableRows(db(), "SELECT PARTY_CD, ROUND(SUM(CREDIT - DEBIT), 2) FROM SYSADM.PARTYTRN WHERE"
                                            " PARTY_CD IN ('E-C1', 'E-C2', 'CTRL') GROUP BY PARTY_CD ORDER BY PARTY_CD"),
                      QStringList({"CTRL|0", "E-C1|0", "E-C2|0"}));
        }
        // Only POST_NEW with the credit date as next date moves the earlier reversal to it.
        const bool moved = c.run.edis && c.run.nextDate == c.run.creditDate;
        EXPECT_EQ(test::tableRows(db(), "SELECT BILLNO, WDATE FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'E-C9' ORDER BY BILLNO"),
                  QStringList({"BPV/1|2024-06-18", moved ? "EPIR/E-C9-N2024110|2024-06-14" : "EPIR/E-C9-N2024110|2024-06-18"}));
    }
    // The columns of a pair, on both legs.
    EXPECT_EQ(test::tableRows(db(), "SELECT PARTY_CD, NARR, TRN_TYPE, TRN_FLAG, SEGMENT, CHQNO, SETTNO, ETAX_CLIENT, USERID,"
                                    " EXCHANGE FROM SYSADM.PARTYTRN WHERE BILLNO = 'EPIR/E-C2-N2024110' ORDER BY PARTY_CD"),
              QStringList({"CTRL|Reversal Early Payin Posting-(N2024110)-E-C2|N|N|NSE|EPI|N2024110|E-C2|~|~",
                           "E-C2|Reversal Early Payin Posting-(N2024110)-E-C2|N|N|NSE|EPI|N2024110|CTRL|~|~"}));
    EXPECT_EQ(test::tableRows(db(), "SELECT DISTINCT NARR FROM SYSADM.PARTYTRN WHERE BILLNO = 'EPI/E-C2-N2024110'"),
              QStringList({"Early Payin Posting-(N2024110)-E-C2"}));
}

TEST_P(EarlyPayinPosting, PostsOnceWhileARowOfTheRunExistsAndAgainAfterDelete)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('E-C1', 'KEPT')");
    EXPECT_EQ(POST(s(), run("17-06-2024")).outcome, PostOutcome::Posted);
    EXPECT_EQ(test::tableRows(db(), "SELECT PAR_CODE, PAR_NAME, CONTRACT, MEMBER, GROUPCODE, NSETAX, GROUPLEVEL1, ALBMBFBROK,"
                                    " BRANCHIND FROM SYSADM.PARTYMST ORDER BY PAR_CODE"),
              QStringList({"E-C1|KEPT|~|~|~|~|~|~|~", "E-C2|EARLY PAYIN-C2|N|N|Current Assets|N|Current Assets|N|HO"}));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SYSADM.PARTYTRN"), 12);

    EXPECT_EQ(POST_NEW(s(), run("14-06-2024", true)).outcome, PostOutcome::AlreadyPosted);
    db().exec("DELETE FROM SYSADM.PARTYTRN WHERE BILLNO LIKE 'EPI/%'");
    EXPECT_EQ(POST(s(), run("17-06-2024")).outcome, PostOutcome::AlreadyPosted);  // reversals left
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SYSADM.PARTYTRN"), 4);

    // Another credit date is another run (nothing delivered on it: nothing to post, nothing
    // written).
    PostingRun other = run("17-06-2024");
    other.creditDate = "15-06-2024";
    for (bool edis : {false, true}) {
        const PostResult none = edis ? POST_NEW(s(), other) : POST(s(), other);
        EXPECT_EQ(none.outcome, PostOutcome::NothingToPost);
        EXPECT_EQ(none.pairs, 0);
    }
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SYSADM.PARTYTRN"), 4);

    db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, TR_DATE, BILLNO, SETTNO, CHQNO) VALUES ('X', :D, 'BPV/1', 'N2024110', 'EPI')",
              {{"D", QDate(2024, 6, 14)}});
    EXPECT_EQ(deleteEarlyPayinRun(s(), " N2024110", "14-06-2024"), 4);
    EXPECT_EQ(deleteEarlyPayinRun(s(), "N2024110", "14-06-2024"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SYSADM.PARTYMST WHERE PAR_CODE LIKE 'E-%'"), 2);
    EXPECT_EQ(POST(s(), run("17-06-2024")).outcome, PostOutcome::Posted);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SYSADM.PARTYTRN"), 13);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SYSADM.PARTYMST WHERE PAR_CODE LIKE 'E-%'"), 2);
}

// A posting held open on one workstation: a second one's posting of the run waits and then
// finds it posted; its delete waits and then removes the whole run, never half of it.
TEST_P(EarlyPayinPosting, TwoWorkstationsPostAndDeleteOneRunInTurn)
{
    std::thread first([&] {
        Transaction held(s().db());
        POST(s(), run("17-06-2024"));
        QThread::msleep(1500);
        held.commit();
    });
    QThread::msleep(300);
    auto other = workstation();
    EXPECT_EQ(POST(other->session, run("17-06-2024")).outcome, PostOutcome::AlreadyPosted);
    first.join();
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SYSADM.PARTYTRN"), 12);
    ASSERT_FALSE(other->ui.waits.isEmpty());
    EXPECT_EQ(other->ui.waits.first(), waitSaid("the early pay-in posting", "N2024110 14-06-2024"));

    std::thread again([&] {
        Transaction held(s().db());
        deleteEarlyPayinRun(s(), "N2024110", "14-06-2024");
        POST(s(), run("17-06-2024"));
        QThread::msleep(1500);
        held.commit();
    });
    QThread::msleep(300);
    EXPECT_EQ(deleteEarlyPayinRun(other->session, "N2024110", "14-06-2024"), 12);
    again.join();
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SYSADM.PARTYTRN"), 0);
}

TEST_P(EarlyPayinPosting, VanduPostsOnTheClientsOwnCodes)
{
    s().gCompanyName = "VANDU BROKING";
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE) VALUES ('C1'), ('C2')");
    POST(s(), run("18-06-2024"));
    EXPECT_EQ(test::tableRows(db(), "SELECT DISTINCT PARTY_CD, BILLNO, NARR FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'C1' ORDER BY BILLNO"),
              QStringList({"C1|EPI/C1-N2024110|Early Payin Posting-(N2024110)-C1",
                           "C1|EPIR/C1-N2024110|Reversal Early Payin Posting-(N2024110)-C1"}));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SYSADM.PARTYMST"), 2);
}

TEST_P(EarlyPayinPosting, AFailureOnTheLastClientLeavesNothing)
{
    test::refuseInserts(db(), "SYSADM", "PARTYTRN", "NEW.PARTY_CD = 'E-C2'");
    EXPECT_THROW(POST(s(), run("17-06-2024")), DbError);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SYSADM.PARTYTRN"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SYSADM.PARTYMST"), 0);
}

TEST_P(EarlyPayinPosting, RefusesTheFirstEmptyBox)
{
    const struct {
        PostingRun run;
        const char* said;
    } cases[] = {
        {[] { PostingRun r = run(""); r.controlCode.clear(); r.settNo.clear(); return r; }(), "ControlCode is Missing"},
        {[] { PostingRun r = run(""); r.settNo.clear(); return r; }(), "SettNo is Missing"},
        {[] { PostingRun r = run(""); r.creditDate.clear(); return r; }(), "Date is Missing"},
        {[] { PostingRun r = run(""); r.payoutDate.clear(); return r; }(), "Payout Date is Missing"},
        {run(""), "Next Date is Missing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(postingRefusal(c.run).value_or(QString()), QString::fromLatin1(c.said));
        EXPECT_THROW(POST(s(), c.run), std::runtime_error);
    }
    EXPECT_FALSE(postingRefusal(run("17-06-2024")));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SYSADM.PARTYTRN"), 0);
}

TAMVEX_ON_ENGINES(EarlyPayinPosting);
