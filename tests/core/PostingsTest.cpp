#include <QThread>
#include <thread>

#include "support/Engines.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/SessionFixture.h"
#include "core/rules/Postings.h"
#include "platform/db/Sequences.h"

using namespace tamvex;
using namespace tamvex::postings;
using tamvex::test::BackOfficeDbTest;

namespace {

const QString kOwner = QStringLiteral("SYSADM");
const QDate kDay(2026, 6, 15);

class PostingsTest : public BackOfficeDbTest {
protected:
    void SetUp() override
    {
        BackOfficeDbTest::SetUp();
        stamp.userId = "CLERK";
        stamp.today = QDate(2026, 6, 16);
        stamp.now = QTime(14, 5, 9);
        stamp.machine = "WS-07";
    }

    MoneyPosting margin(const QString& client, double amount, const QDate& day = kDay)
    {
        MoneyPosting p;
        p.client = client;
        p.contra = "MARGINCTL";
        p.amount = amount;
        p.clientSide = Side::Debit;
        p.wdate = day;
        p.narr = "MARGIN FOR " + day.toString("dd-MM-yyyy");
        p.billNo = "MG02";
        p.exchange = "NSE";
        p.trnType = "M";
        p.both = {{"SCRIPCD", "MG02"}};
        return p;
    }

    qint64 count(const QString& where = "1 = 1", const Binds& b = {})
    {
        return db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE " + where, b).toLongLong();
    }

    Stamp stamp;
};

TEST_P(PostingsTest, PairSharesOneControlNumber)
{
    const qint64 first = postMoney(db(), kOwner, margin("C1", 1500.25), stamp);
    const qint64 second = postMoney(db(), kOwner, margin("C2", 10), stamp);
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
    EXPECT_GT(sequences::nextval(db(), kOwner, "SYSDBSEQUENCE"), std::max(first, second));

    const auto rows = db().rows("SELECT * FROM SYSADM.PARTYTRN WHERE CONTROLNO = :C ORDER BY PARTY_CD", {{"C", first}});
    ASSERT_EQ(rows.size(), 2u);
    const Row& client = rows[0].text("PARTY_CD") == "C1" ? rows[0] : rows[1];
    const Row& contra = rows[0].text("PARTY_CD") == "C1" ? rows[1] : rows[0];
    EXPECT_EQ(contra.text("PARTY_CD"), "MARGINCTL");
    EXPECT_DOUBLE_EQ(client.num("DEBIT"), 1500.25);
    EXPECT_DOUBLE_EQ(client.num("CREDIT"), 0);
    EXPECT_DOUBLE_EQ(contra.num("DEBIT"), 0);
    EXPECT_DOUBLE_EQ(contra.num("CREDIT"), 1500.25);
    EXPECT_TRUE(client.isNull("ETAX_CLIENT"));
    EXPECT_EQ(contra.text("ETAX_CLIENT"), "C1");
    for (const Row* r : {&client, &contra}) {
        EXPECT_EQ(r->date("WDATE"), kDay);
        EXPECT_EQ(r->date("VALUE_DATE"), kDay);  // the posting date when none is given
        EXPECT_TRUE(r->isNull("TR_DATE"));
        EXPECT_EQ(r->text("BILLNO"), "MG02");
        EXPECT_EQ(r->text("SCRIPCD"), "MG02");
        EXPECT_EQ(r->text("EXCHANGE"), "NSE");
        EXPECT_EQ(r->text("TRN_TYPE"), "M");
        EXPECT_EQ(r->text("USERID"), "CLERK");
        EXPECT_EQ(r->date("CHNGDATE"), QDate(2026, 6, 16));
        EXPECT_EQ(r->text("CHNGTIME"), "14:05:09");
        EXPECT_EQ(r->text("MACHINEIP"), "WS-07");
    }
}

TEST_P(PostingsTest, AmountsRoundToThePaisaAndNegativesPostTheOtherWay)
{
    const struct {
        double amount;
        double clientDebit;
        double clientCredit;
    } cases[] = {
        {100.005, 100.01, 0},   // half a paisa rounds away from zero
        {99.994, 99.99, 0},
        {-250.5, 0, 250.5},     // a negative amount credits the client
        {-0.015, 0, 0.02},
    };
    for (const auto& c : cases) {
        const qint64 control = postMoney(db(), kOwner, margin("C1", c.amount), stamp);
        const auto row = db().first("SELECT DEBIT, CREDIT FROM SYSADM.PARTYTRN WHERE CONTROLNO = :C AND PARTY_CD = 'C1'",
                                    {{"C", control}});
        ASSERT_TRUE(row.has_value()) << c.amount;
        EXPECT_NEAR(row->num("DEBIT"), c.clientDebit, 1e-9) << c.amount;
        EXPECT_NEAR(row->num("CREDIT"), c.clientCredit, 1e-9) << c.amount;
    }
    // Nothing to post: no rows, no number.
    EXPECT_EQ(postMoney(db(), kOwner, margin("C9", 0.004), stamp), 0);
    EXPECT_EQ(count("PARTY_CD = 'C9'"), 0);
}

TEST_P(PostingsTest, FailureInTheSecondRowLeavesNothing)
{
    MoneyPosting bad = margin("C1", 100);
    bad.contraOnly = {{"NO_SUCH_COLUMN", "X"}};
    EXPECT_THROW(postMoney(db(), kOwner, bad, stamp), DbError);
    EXPECT_EQ(count(), 0);

    // In a run, one bad pair undoes the pairs before it.
    EXPECT_THROW(postMoney(db(), kOwner, std::vector<MoneyPosting>{margin("C1", 1), margin("C2", 2), bad}, stamp), DbError);
    EXPECT_EQ(count(), 0);

    // An invalid posting is refused before anything is written.
    MoneyPosting noContra = margin("C1", 5);
    noContra.contra.clear();
    EXPECT_THROW(postMoney(db(), kOwner, noContra, stamp), DbError);
    EXPECT_EQ(count(), 0);

    // The connection is still usable.
    EXPECT_GT(postMoney(db(), kOwner, margin("C1", 5), stamp), 0);
    EXPECT_EQ(count(), 2);
}

TEST_P(PostingsTest, RepostLeavesExactlyOneSet)
{
    const QDate other = kDay.addDays(1);
    postMoney(db(), kOwner, std::vector<MoneyPosting>{margin("C1", 10), margin("C2", 20), margin("C3", 30)}, stamp);
    postMoney(db(), kOwner, margin("C1", 99, other), stamp);  // the same run on another day

    const RunIdentity run{{{"BILLNO", "MG02"}, {"SCRIPCD", "MG02"}, {"VALUE_DATE", kDay}}, {}, {}};
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(repostMoney(db(), kOwner, run, {margin("C1", 11), margin("C4", 40)}, stamp), 2);

    EXPECT_EQ(count("VALUE_DATE = :D", {{"D", kDay}}), 4);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT SUM(DEBIT) FROM SYSADM.PARTYTRN WHERE VALUE_DATE = :D", {{"D", kDay}}).toDouble(), 51);
    EXPECT_EQ(count("VALUE_DATE = :D", {{"D", other}}), 2);

    // A repost that fails keeps the earlier set.
    MoneyPosting bad = margin("C5", 1);
    bad.both = {{"NO_SUCH_COLUMN", "X"}};
    EXPECT_THROW(repostMoney(db(), kOwner, run, {margin("C6", 6), bad}, stamp), DbError);
    EXPECT_EQ(count("VALUE_DATE = :D", {{"D", kDay}}), 4);
    EXPECT_EQ(count("PARTY_CD = 'C6'"), 0);
}

// Two workstations reposting one run at once: the run keeps the later repost's pairs.
TEST_P(PostingsTest, RepostsOfOneRunFromTwoConnectionsLeaveOneSet)
{
    const RunIdentity run{{{"BILLNO", "MG02"}, {"VALUE_DATE", kDay}}, {}, {}};
    auto other = source().connect();
    LockWait wait;
    wait.poll = std::chrono::milliseconds(20);
    other->setBusyWait(wait);
    std::thread first([&] {
        Transaction held(db());
        repostMoney(db(), kOwner, run, {margin("A1", 10), margin("A2", 20)}, stamp);
        QThread::msleep(1500);
        held.commit();
    });
    QThread::msleep(300);
    std::thread second([&] { repostMoney(*other, kOwner, run, {margin("B1", 30)}, stamp, wait); });
    first.join();
    second.join();
    EXPECT_EQ(count("VALUE_DATE = :D", {{"D", kDay}}), 2);
    EXPECT_EQ(count("PARTY_CD = 'B1'"), 1);
}

TEST_P(PostingsTest, RunFoundByPrefixDateAndSegment)
{
    auto penalty = [&](const QString& bill, const QString& segment, const QDate& trDate) {
        MoneyPosting p = margin("C1", 10);
        p.billNo = bill;
        p.segment = segment;
        p.trDate = trDate;
        p.both.clear();
        return p;
    };
    postMoney(db(), kOwner,
              std::vector<MoneyPosting>{penalty("PEAKPEN01", "CM", kDay), penalty("PEAKPEN02", "CM", kDay),
                                        penalty("PEAKPEN01", "FO", kDay), penalty("PEAKPEN01", "CM", kDay.addDays(1)),
                                        penalty("PEAK01", "CM", kDay)},
              stamp);
    const RunIdentity run{{{"TR_DATE", kDay}, {"SEGMENT", "CM"}}, "BILLNO", "PEAKPEN"};
    EXPECT_EQ(deleteMoneyRun(db(), kOwner, run), 4);
    EXPECT_EQ(count(), 6);

    // An empty value matches an empty column.
    postMoney(db(), kOwner, penalty("PEAKPEN09", "", kDay), stamp);
    EXPECT_EQ(deleteMoneyRun(db(), kOwner, RunIdentity{{{"TR_DATE", kDay}, {"SEGMENT", ""}}, "BILLNO", "PEAKPEN"}), 2);

    // A run without any condition would be the whole ledger.
    EXPECT_THROW(deleteMoneyRun(db(), kOwner, RunIdentity{}), DbError);
    EXPECT_THROW(deleteMoneyRun(db(), kOwner, RunIdentity{{{"BILL NO", "X"}}, {}, {}}), DbError);
    EXPECT_EQ(count(), 6);
}

TEST_P(PostingsTest, MovementLegsShareOneControlNumber)
{
    Movement m;
    m.debitAccount = "PLG-NSE";
    m.creditAccount = "C1";
    m.qty = 150;
    m.scrollNo = "PLCR";
    m.ddate = kDay;
    m.scripCd = "100001";
    m.isinCode = "INE001A01011";
    m.debitTrxType = "L";
    m.creditTrxType = "B";
    m.both = {{"DPCODE", "IN300999"}};
    const qint64 control = postMovement(db(), kOwner, m);
    const qint64 money = postMoney(db(), kOwner, margin("C1", 5), stamp);
    EXPECT_NE(control, money);  // one number series for both ledgers

    const auto legs = db().rows("SELECT * FROM SYSADM.DEMATLGR WHERE CONTROLNO = :C ORDER BY DEBIT DESC", {{"C", control}});
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(legs[0].text("CLIENTCD"), "PLG-NSE");
    EXPECT_EQ(legs[0].text("CLIENTTO"), "C1");
    EXPECT_DOUBLE_EQ(legs[0].num("DEBIT"), 150);
    EXPECT_DOUBLE_EQ(legs[0].num("CREDIT"), 0);
    EXPECT_EQ(legs[0].text("TRXTYPE"), "L");
    EXPECT_EQ(legs[1].text("CLIENTCD"), "C1");
    EXPECT_EQ(legs[1].text("CLIENTTO"), "PLG-NSE");
    EXPECT_DOUBLE_EQ(legs[1].num("CREDIT"), 150);
    EXPECT_EQ(legs[1].text("TRXTYPE"), "B");
    for (const Row& r : legs) {
        EXPECT_EQ(r.text("SCROLLNO"), "PLCR");
        EXPECT_EQ(r.date("SCROLLDATE"), kDay);
        EXPECT_EQ(r.text("ISINCODE"), "INE001A01011");
        EXPECT_EQ(r.text("DPCODE"), "IN300999");
        EXPECT_TRUE(r.isNull("BATCHNO"));
    }

    // Removing a movement removes both legs; a movement needs a quantity.
    EXPECT_EQ(deleteMovement(db(), kOwner, control), 2);
    m.qty = 0;
    EXPECT_THROW(postMovement(db(), kOwner, m), DbError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR").toLongLong(), 0);
}

TEST_P(PostingsTest, RepostMovements)
{
    Movement m;
    m.debitAccount = "POOL01";
    m.creditAccount = "C1";
    m.qty = 10;
    m.scrollNo = "PP000001";
    m.ddate = kDay;
    m.scripCd = "100001";
    m.settNo = "NG2026050";
    const RunIdentity run{{{"SETTNO", "NG2026050"}}, "SCROLLNO", "PP"};
    for (int i = 0; i < 2; ++i) {
        Movement n = m;
        n.qty = 20;
        EXPECT_EQ(repostMovements(db(), kOwner, run, {m, n}), 2);
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR").toLongLong(), 4);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT SUM(DEBIT) FROM SYSADM.DEMATLGR").toDouble(), 30);
}

TAMVEX_ON_ENGINES(PostingsTest);

}  // namespace
