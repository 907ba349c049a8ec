#include <QThread>
#include <thread>

#include "core/SessionFixture.h"
#include "core/rules/Postings.h"
#include "core/schema/BackOfficeSchema.h"
#include "platform/db/CountingDb.h"
#include "platform/db/Sequences.h"
#include "support/Engines.h"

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

    // A movement of `qty` of scrip 100001 on kDay.
    Movement movement(const QString& debit, const QString& credit, double qty, const QString& scrollNo = {},
                      MovementTable table = MovementTable::DematLgr)
    {
        Movement m;
        m.table = table;
        m.debitAccount = debit;
        m.creditAccount = credit;
        m.qty = qty;
        m.scrollNo = scrollNo;
        m.ddate = kDay;
        m.scripCd = "100001";
        return m;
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

// Control groups and zero pairs: how many pairs a call writes and how many numbers they take.
TEST_P(PostingsTest, ControlGroupsAndZeroPairs)
{
    auto pair = [&](const QString& client, double amount, const QString& group = {}, bool keepZero = false) {
        MoneyPosting p = margin(client, amount);
        p.controlGroup = group;
        p.keepZero = keepZero;
        return p;
    };
    const struct {
        const char* what;
        std::vector<MoneyPosting> postings;
        qint64 pairs;
        qint64 numbers;
    } cases[] = {
        {"three pairs of one client, one number", {pair("C1", 10, "C1"), pair("C1", 1.8, "C1"), pair("C1", 1.8, "C1")}, 3, 1},
        {"two groups and two pairs of their own",
         {pair("C1", 1, "C1"), pair("C2", 2, "C2"), pair("C1", 3, "C1"), pair("C3", 4), pair("C4", 5)}, 5, 4},
        {"a pair that rounds to nothing is left out", {pair("C1", 0.004)}, 0, 0},
        {"unless it is kept", {pair("C1", 0, {}, true)}, 1, 1},
        {"a group left with no pair draws nothing", {pair("C1", 0, "C1"), pair("C1", 0.001, "C1"), pair("C2", 7)}, 1, 1},
        {"a kept zero pair shares its group's number", {pair("C1", 25, "C1"), pair("C1", 0, "C1", true)}, 2, 1},
    };
    for (const auto& c : cases) {
        db().exec("DELETE FROM SYSADM.PARTYTRN");
        EXPECT_EQ(postMoney(db(), kOwner, c.postings, stamp), c.pairs) << c.what;
        EXPECT_EQ(count(), 2 * c.pairs) << c.what;
        EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN").toLongLong(), c.numbers) << c.what;
        // A number never spans two groups: each client's rows carry one number.
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM (SELECT PARTY_CD FROM SYSADM.PARTYTRN WHERE PARTY_CD <> 'MARGINCTL'"
                              " AND PARTY_CD IN ('C1', 'C2') GROUP BY PARTY_CD HAVING COUNT(DISTINCT CONTROLNO) > 1) X")
                      .toLongLong(),
                  0)
            << c.what;
    }
    // The kept zero pair is a pair of 0.00.
    const auto zero = db().rows("SELECT DEBIT, CREDIT FROM SYSADM.PARTYTRN WHERE DEBIT = 0 AND CREDIT = 0");
    EXPECT_EQ(zero.size(), 2u);
}

TEST_P(PostingsTest, EtaxClientOnEitherRowOrNeither)
{
    const struct {
        EtaxClient etax;
        const char* onClient;
        const char* onContra;
    } cases[] = {
        {EtaxClient::OnContra, "", "C1"},
        {EtaxClient::OnClient, "MARGINCTL", ""},
        {EtaxClient::OnBoth, "MARGINCTL", "C1"},
        {EtaxClient::OnNeither, "", ""},
    };
    for (const auto& c : cases) {
        MoneyPosting p = margin("C1", 10);
        p.etaxClient = c.etax;
        const qint64 control = postMoney(db(), kOwner, p, stamp);
        auto etax = [&](const QString& party) {
            return db().scalar("SELECT ETAX_CLIENT FROM SYSADM.PARTYTRN WHERE CONTROLNO = :C AND PARTY_CD = :P",
                               {{"C", control}, {"P", party}}).toString();
        };
        EXPECT_EQ(etax("C1"), c.onClient) << int(c.etax);
        EXPECT_EQ(etax("MARGINCTL"), c.onContra) << int(c.etax);
    }
}

// A run of one party: money rows whose PARTY_CD or ETAX_CLIENT is the party, securities rows
// whose CLIENTCD or CLIENTTO is.
TEST_P(PostingsTest, RunOfOneParty)
{
    auto charge = [&](const QString& client, const QString& contra, double amount) {
        MoneyPosting p = margin(client, amount);
        p.contra = contra;
        p.billNo = "PEN/01";
        return p;
    };
    const RunIdentity run{{{"VALUE_DATE", kDay}}, "BILLNO", "PEN/"};
    const struct {
        const char* party;
        qint64 deleted;
    } cases[] = {
        {"C1", 3},  // its own pair, and the contra row where it is the contra
        {"C2", 4},  // its own pair, and the pair where C1 is its contra
        {"CTL", 2}, // the contra rows of two pairs
        {"C9", 0},
    };
    for (const auto& c : cases) {
        db().exec("DELETE FROM SYSADM.PARTYTRN");
        postMoney(db(), kOwner, std::vector<MoneyPosting>{charge("C1", "CTL", 10), charge("C2", "CTL", 20), charge("C2", "C1", 5)}, stamp);
        postMoney(db(), kOwner, margin("C1", 1), stamp);  // another run
        RunIdentity one = run;
        one.party = c.party;
        EXPECT_EQ(deleteMoneyRun(db(), kOwner, one), c.deleted) << c.party;
        EXPECT_EQ(count("BILLNO = 'MG02'"), 2) << c.party;
    }

    // A repost of one party replaces that party's pairs only.
    db().exec("DELETE FROM SYSADM.PARTYTRN");
    postMoney(db(), kOwner, std::vector<MoneyPosting>{charge("C1", "CTL", 10), charge("C2", "CTL", 20)}, stamp);
    RunIdentity c1 = run;
    c1.party = "C1";
    EXPECT_EQ(repostMoney(db(), kOwner, c1, {charge("C1", "CTL", 12)}, stamp), 1);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT SUM(DEBIT) FROM SYSADM.PARTYTRN").toDouble(), 32);
    EXPECT_EQ(count(), 4);

    // A party alone is no run.
    EXPECT_THROW(deleteMoneyRun(db(), kOwner, RunIdentity{{}, {}, {}, "C1"}), DbError);

    // Securities: CLIENTCD or CLIENTTO.
    postMovements(db(), kOwner, {movement("C1", "BEN", 5, "CC01"), movement("C2", "BEN", 5, "CC01"), movement("BEN", "C1", 5, "CC01")});
    const RunIdentity slip{{{"SCROLLNO", "CC01"}, {"DDATE", kDay}}, {}, {}, "C1"};
    EXPECT_EQ(deleteMovementRun(db(), kOwner, slip), 4);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE CLIENTCD = 'C2' OR CLIENTTO = 'C2'").toLongLong(), 2);
}

// Each ledger twin takes its writer's rows, and legs that are not a plain swap.
TEST_P(PostingsTest, TargetsAndLegDetails)
{
    for (const MovementTable table : {MovementTable::DematLgr, MovementTable::DematLgrTemp, MovementTable::DematLgrFo,
                                      MovementTable::DematLgrCusa}) {
        const QString name = "SYSADM." + tableName(table);
        Movement m = movement("C1", "BEN01", 7, "S1", table);
        m.debitTrxType = "C";
        m.creditTrxType = "B";
        m.both = {{"DPCODE", "IN300001"}, {"MKTTO", "CC"}};
        m.debitLeg = {QString("CMPOOL"), "IN300999", "10000001", {}};
        m.creditLeg = {QString(), {}, "20000002", "IN300777"};
        const qint64 control = postMovement(db(), kOwner, m);
        const auto legs = db().rows("SELECT * FROM " + name + " WHERE CONTROLNO = :C ORDER BY DEBIT DESC", {{"C", control}});
        ASSERT_EQ(legs.size(), 2u) << name.toStdString();
        EXPECT_EQ(legs[0].text("CLIENTCD"), "C1");
        EXPECT_EQ(legs[0].text("CLIENTTO"), "CMPOOL");
        EXPECT_EQ(legs[0].text("CLIENTDP"), "IN300999");
        EXPECT_EQ(legs[0].text("ACNO"), "10000001");
        EXPECT_EQ(legs[0].text("DPCODE"), "IN300001");  // from both
        EXPECT_EQ(legs[1].text("CLIENTCD"), "BEN01");
        EXPECT_TRUE(legs[1].isNull("CLIENTTO"));
        EXPECT_TRUE(legs[1].isNull("CLIENTDP"));
        EXPECT_EQ(legs[1].text("ACNO"), "20000002");
        EXPECT_EQ(legs[1].text("DPCODE"), "IN300777");
        EXPECT_EQ(legs[1].text("MKTTO"), "CC");
        if (table != MovementTable::DematLgr) {
            EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE CONTROLNO = :C", {{"C", control}}).toLongLong(), 0);
        }
        EXPECT_EQ(deleteMovement(db(), kOwner, control, table), 2);
    }

    MoneyPosting held = margin("C1", 40);
    held.table = MoneyTable::PartyTrnTemp;
    postMoney(db(), kOwner, held, stamp);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRNTEMP").toLongLong(), 2);
    EXPECT_EQ(count(), 0);
    const RunIdentity run{{{"BILLNO", "MG02"}}, {}, {}};
    EXPECT_EQ(repostMoney(db(), kOwner, MoneyTable::PartyTrnTemp, run, {held, held}, stamp), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRNTEMP").toLongLong(), 4);
    // A repost writes into the table whose run it deleted, nowhere else.
    EXPECT_THROW(repostMoney(db(), kOwner, run, {held}, stamp), DbError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRNTEMP").toLongLong(), 4);
    EXPECT_EQ(deleteMoneyRun(db(), kOwner, MoneyTable::PartyTrnTemp, run), 4);
}

// A pool credit: one "C" leg per client, each with its own number, found again like a pair run.
TEST_P(PostingsTest, SingleLegs)
{
    auto unit = [&](const QString& client, double qty) {
        Movement m = movement("BENE01", client, qty, "CORPAC-P");
        m.scripCd = "LIQUIDBEES";
        m.settNo = "NN2026111";
        m.debitTrxType = "B";
        m.creditTrxType = "C";
        m.creditLeg.clientDp = "IN300999";
        m.both = {{"MKTTO", "BO"}};
        return m;
    };
    EXPECT_EQ(postSingleLegs(db(), kOwner, {unit("C1", 1.5), unit("C2", 2)}), 2);
    const RunIdentity run{{{"SCROLLNO", "CORPAC-P"}, {"DDATE", kDay}, {"SCRIPCD", "LIQUIDBEES"}}, {}, {}};
    EXPECT_EQ(repostSingleLegs(db(), kOwner, MovementTable::DematLgr, run, {unit("C1", 1.75), unit("C2", 2), unit("C3", 3)}), 3);
    const auto rows = db().rows("SELECT * FROM SYSADM.DEMATLGR ORDER BY CLIENTCD");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.DEMATLGR").toLongLong(), 3);
    for (const Row& r : rows) {
        EXPECT_EQ(r.text("CLIENTTO"), "BENE01");
        EXPECT_EQ(r.text("TRXTYPE"), "C");
        EXPECT_EQ(r.text("CLIENTDP"), "IN300999");
        EXPECT_DOUBLE_EQ(r.num("DEBIT"), 0);
    }
    EXPECT_DOUBLE_EQ(rows[0].num("CREDIT"), 1.75);
}

// A run that fails on its last row writes nothing, in every ledger, grouped or not.
TEST_P(PostingsTest, FailedRunsLeaveNoHalfPair)
{
    for (const MoneyTable table : {MoneyTable::PartyTrn, MoneyTable::PartyTrnTemp}) {
        std::vector<MoneyPosting> run;
        for (const char* c : {"C1", "C2"}) {
            MoneyPosting p = margin(c, 10);
            p.table = table;
            p.controlGroup = c;
            run.push_back(p);
            run.push_back(p);
        }
        run.back().contraOnly = {{"NO_SUCH_COLUMN", "X"}};
        EXPECT_THROW(postMoney(db(), kOwner, run, stamp), DbError);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM." + tableName(table)).toLongLong(), 0);
    }
    for (const MovementTable table : {MovementTable::DematLgr, MovementTable::DematLgrTemp, MovementTable::DematLgrFo,
                                      MovementTable::DematLgrCusa}) {
        const Movement m = movement("C1", "BEN01", 1, {}, table);
        Movement bad = m;
        bad.creditOnly = {{"NO_SUCH_COLUMN", "X"}};
        EXPECT_THROW(postMovements(db(), kOwner, {m, m, bad}), DbError);
        EXPECT_THROW(postSingleLegs(db(), kOwner, {m, bad}), DbError);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM." + tableName(table)).toLongLong(), 0);
    }
}

// The numbers of a run are drawn in one go: a run of many pairs costs the statements of a few.
TEST_P(PostingsTest, StatementsDoNotGrowWithThePairs)
{
    CountingDb counting(source().connect());
    auto statementsFor = [&](int n) {
        std::vector<MoneyPosting> run;
        std::vector<Movement> moves;
        for (int i = 0; i < n; ++i) {
            run.push_back(margin(QString("C%1").arg(i), 10 + i));
            moves.push_back(movement(QString("C%1").arg(i), "BEN01", 1 + i));
        }
        counting.statements = 0;
        postMoney(counting, kOwner, run, stamp);
        postMovements(counting, kOwner, moves);
        return counting.statements;
    };
    EXPECT_EQ(statementsFor(500), statementsFor(2));
    EXPECT_EQ(count(), 1004);
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN").toLongLong(), 502);
}

// Two workstations posting at once never share a control number.
TEST_P(PostingsTest, TwoConnectionsNeverDrawOneControlNumber)
{
    constexpr int kRuns = 15;
    std::vector<std::unique_ptr<Db>> conns;
    conns.push_back(source().connect());
    conns.push_back(source().connect());
    std::vector<std::string> errors(conns.size());
    std::vector<std::thread> threads;
    for (size_t t = 0; t < conns.size(); ++t)
        threads.emplace_back([&, t] {
            try {
                for (int r = 0; r < kRuns; ++r) {
                    std::vector<MoneyPosting> run;
                    for (int c = 0; c < 5; ++c) {
                        MoneyPosting p = margin(QString("T%1C%2").arg(t).arg(c), 100 + r);
                        p.controlGroup = p.client;
                        run.push_back(p);
                        run.push_back(p);  // two pairs per client, one number
                    }
                    postMoney(*conns[t], kOwner, run, stamp);
                    const Movement m = movement(QString("T%1").arg(t), "BEN01", 1);
                    postMovements(*conns[t], kOwner, {m, m});
                }
            } catch (const std::exception& e) {
                errors[t] = e.what();
            }
        });
    for (std::thread& th : threads) th.join();
    for (const std::string& e : errors) EXPECT_EQ(e, "");
    // Every number: the four rows of one client's two pairs, or the two legs of one movement.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM (SELECT CONTROLNO FROM SYSADM.PARTYTRN GROUP BY CONTROLNO"
                          " HAVING COUNT(*) <> 4 OR COUNT(DISTINCT ETAX_CLIENT) <> 1) X")
                  .toLongLong(),
              0);
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN").toLongLong(), 2 * kRuns * 5);
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.DEMATLGR").toLongLong(), 2 * kRuns * 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN P JOIN SYSADM.DEMATLGR D ON D.CONTROLNO = P.CONTROLNO")
                  .toLongLong(),
              0);
}

TAMVEX_ON_ENGINES(PostingsTest);

}  // namespace
