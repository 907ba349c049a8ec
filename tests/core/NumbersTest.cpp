#include <gtest/gtest.h>

#include <QSet>
#include <chrono>
#include <future>
#include <thread>

#include "SessionFixture.h"
#include "core/rules/Numbers.h"
#include "platform/db/Db.h"

using namespace tamvex;
using tamvex::test::SessionDbTest;

namespace {

class Numbers : public SessionDbTest {
protected:
    QVariant lastNo(const QString& type)
    {
        return db().scalar("SELECT LASTNO FROM SYSADM.BILLNOFILE WHERE BILLTYPE = :T", {{"T", type}});
    }
    qint64 rowsOf(const QString& type)
    {
        return db().scalar("SELECT COUNT(*) FROM SYSADM.BILLNOFILE WHERE BILLTYPE = :T", {{"T", type}}).toLongLong();
    }
    void gstRow(const QDate& valueDate, const QString& state, const QString& billNo, qint64 gstNo)
    {
        db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, VALUE_DATE, DEALING_STATECD, BILLNO, GSTNO)"
                  " VALUES ('C1', :D, :S, :B, :G)",
                  {{"D", valueDate}, {"S", state}, {"B", billNo}, {"G", gstNo}});
    }
};

TEST_P(Numbers, SysDbSequenceGivesANewNumberEachTime)
{
    const double a = NextSysDbSequence(s());
    const double b = NextSysDbSequence(s());
    EXPECT_GT(b, a);
}

TEST_P(Numbers, BillNumbersPerType)
{
    const QDate day(2024, 4, 5);
    EXPECT_EQ(NextBillNumber(s(), "BRV", day), "0000001");
    EXPECT_EQ(lastNo("BRV").toLongLong(), 1);
    EXPECT_EQ(NextBillNumber(s(), "BRV", day), "0000002");
    EXPECT_EQ(lastNo("BRV").toLongLong(), 2);
    EXPECT_EQ(rowsOf("BRV"), 1);

    EXPECT_EQ(NextBillNumber(s(), "CUST", day), "800001");
    EXPECT_EQ(NextBillNumber(s(), "CUST", day), "800002");

    db().exec("INSERT INTO SYSADM.BILLNOFILE (BILLTYPE, LASTNO) VALUES ('DLV', 9), ('JVNSE', NULL), ('CN', 9999999)");
    EXPECT_EQ(NextBillNumber(s(), "DLV", QDate(2024, 12, 31)), "DLV10-3112");
    EXPECT_EQ(NextBillNumber(s(), "DLV", day), "DLV11-0504");
    EXPECT_EQ(NextBillNumber(s(), "JVNSE", day), "0000001");  // an empty LASTNO restarts
    EXPECT_EQ(NextBillNumber(s(), "CN", day), "10000000");    // more than seven digits kept

    struct Case {
        const char* type;
        const char* first;
    };
    for (const Case& c : {Case{"BPV", "0000001"}, Case{"BRVHDFC", "0000001"}, Case{"CPV", "0000001"},
                          Case{"CRV1", "0000001"}, Case{"JV", "0000001"}, Case{"DN", "0000001"}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(NextBillNumber(s(), c.type, day), c.first);
    }
}

TEST_P(Numbers, CustRestartsAt800001WhenItsCounterIsEmpty)
{
    db().exec("INSERT INTO SYSADM.BILLNOFILE (BILLTYPE, LASTNO) VALUES ('CUST', NULL)");
    EXPECT_EQ(NextBillNumber(s(), "CUST", QDate(2024, 4, 5)), "800001");
    EXPECT_EQ(lastNo("CUST").toLongLong(), 800001);
    EXPECT_EQ(rowsOf("CUST"), 1);
}

TEST_P(Numbers, AnUnknownBillTypeGivesNothingAndMovesNoCounter)
{
    db().exec("INSERT INTO SYSADM.BILLNOFILE (BILLTYPE, LASTNO) VALUES ('XYZ', 5)");
    for (const char* type : {"XYZ", "ABC", "DLVX", "CUSTOMER", "J", ""}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(NextBillNumber(s(), type, QDate(2024, 4, 5)), "");
    }
    EXPECT_EQ(lastNo("XYZ").toLongLong(), 5);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.BILLNOFILE").toLongLong(), 1);
}

TEST_P(Numbers, ABlockOfBillNumbersIsOneDrawInStep)
{
    const QDate day(2024, 4, 5);
    EXPECT_EQ(NextBillNumbers(s(), "BRV", day, 3), QStringList({"0000001", "0000002", "0000003"}));  // a new type
    EXPECT_EQ(NextBillNumber(s(), "BRV", day), "0000004");
    EXPECT_EQ(NextBillNumbers(s(), "BRV", day, 2), QStringList({"0000005", "0000006"}));
    EXPECT_EQ(lastNo("BRV").toLongLong(), 6);
    db().exec("INSERT INTO SYSADM.BILLNOFILE (BILLTYPE, LASTNO) VALUES ('CUST', NULL), ('CN', 4), ('CN', 7)");
    EXPECT_EQ(NextBillNumbers(s(), "CUST", day, 2), QStringList({"800001", "800002"}));  // an empty counter restarts
    EXPECT_EQ(NextBillNumbers(s(), "CN", day, 2), QStringList({"0000008", "0000009"}));  // twice entered: the greater
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.BILLNOFILE WHERE BILLTYPE = 'CN' AND LASTNO = 9").toLongLong(), 2);
    EXPECT_TRUE(NextBillNumbers(s(), "BRV", day, 0).isEmpty());
    EXPECT_TRUE(NextBillNumbers(s(), "XYZ", day, 2).isEmpty());
    EXPECT_EQ(lastNo("BRV").toLongLong(), 6);
}

TEST_P(Numbers, TwoWorkstationsDrawingInTurnGetDifferentNumbers)
{
    auto other = extraSession();
    QSet<QString> seen;
    for (int i = 0; i < 10; ++i) {
        seen.insert(NextBillNumber(s(), "BRV", QDate(2024, 4, 5)));
        seen.insert(NextBillNumber(other->session, "BRV", QDate(2024, 4, 5)));
    }
    EXPECT_EQ(seen.size(), 20);
    EXPECT_TRUE(seen.contains("0000020"));
    EXPECT_EQ(lastNo("BRV").toLongLong(), 20);
}

TEST_P(Numbers, WorkstationsDrawingAtOnceFromThreadsGetDifferentNumbers)
{
    constexpr int kThreads = 4;
    const int kDraws = engine() == Engine::Sqlite ? 10 : 25;  // SQLite's waits are slow sleeps
    std::vector<std::unique_ptr<tamvex::test::ExtraSession>> sessions;
    for (int t = 0; t < kThreads; ++t) sessions.push_back(extraSession());

    std::vector<std::future<QStringList>> results;
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    for (int t = 0; t < kThreads; ++t)
        results.push_back(std::async(std::launch::async, [&, t] {
            start.wait();
            QStringList drawn;
            // Types new to the table as well: the first use of a type inserts its row.
            for (int i = 0; i < kDraws; ++i) {
                drawn << NextBillNumber(sessions[t]->session, "BRV", QDate(2024, 4, 5));
                drawn << NextBillNumber(sessions[t]->session, "JV" + QString::number(i % 3), QDate(2024, 4, 5)) +
                             "/JV" + QString::number(i % 3);
            }
            return drawn;
        }));
    go.set_value();

    QSet<QString> seen;
    int total = 0;
    for (auto& r : results) {
        const QStringList drawn = r.get();
        total += int(drawn.size());
        for (const QString& n : drawn) seen.insert(n);
    }
    EXPECT_EQ(total, kThreads * kDraws * 2);
    EXPECT_EQ(seen.size(), total);  // no number given twice
    EXPECT_EQ(lastNo("BRV").toLongLong(), kThreads * kDraws);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(rowsOf("JV" + QString::number(k)), 1);
}

TEST_P(Numbers, ADrawInsideATransactionHoldsOtherWorkstationsUntilItEnds)
{
    auto other = extraSession();
    Transaction tx(s().db());
    EXPECT_EQ(NextBillNumber(s(), "BRV", QDate(2024, 4, 5)), "0000001");
    auto second = std::async(std::launch::async, [&] { return NextBillNumber(other->session, "BRV", QDate(2024, 4, 5)); });
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    tx.commit();
    EXPECT_EQ(second.get(), "0000002");
}

TEST_P(Numbers, GstNumbersCountPerMonthStateAndPrefix)
{
    gstRow(QDate(2024, 4, 1), "27", "GST0001", 1);
    gstRow(QDate(2024, 4, 30), "27", "GST0057", 57);
    gstRow(QDate(2024, 4, 15), "27", "GST0010", 10);
    gstRow(QDate(2024, 3, 31), "27", "GST0200", 200);  // the month before
    gstRow(QDate(2023, 4, 20), "27", "GST0300", 300);  // April of another year
    gstRow(QDate(2024, 4, 10), "29", "GST0080", 80);   // another state
    gstRow(QDate(2024, 4, 10), "27", "XGST0090", 90);  // another prefix

    struct Case {
        const char* prefix;
        const char* state;
        const char* date;
        qint64 next;
    };
    const Case cases[] = {
        {"GST", "27", "10-04-2024", 58}, {"GST", "27", "01-04-2024", 58}, {"GST", "27", "30-04-2024", 58},
        {"GST", "27", "01-05-2024", 1},  {"GST", "27", "31-03-2024", 201}, {"GST", "29", "15-04-2024", 81},
        {"GST", "07", "15-04-2024", 1},  {"XGST", "27", "15-04-2024", 91}, {"GS", "27", "15-04-2024", 58},
        {"GSTX", "27", "15-04-2024", 1}, {"", "27", "15-04-2024", 91},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.prefix, c.state, c.date).toStdString());
        EXPECT_EQ(NextGstNumber(s(), c.prefix, c.state, c.date, "SYSADM", "NSEDATA"), c.next);
    }
    EXPECT_THROW(NextGstNumber(s(), "GST", "27", "31-04-2024"), DbError);
}

TEST_P(Numbers, GstDrawsInsideTransactionsWaitForEachOther)
{
    gstRow(QDate(2024, 4, 1), "27", "GST0057", 57);
    auto other = extraSession();

    Transaction tx(s().db());
    const qint64 mine = NextGstNumber(s(), "GST", "27", "10-04-2024");
    EXPECT_EQ(mine, 58);
    auto theirs = std::async(std::launch::async, [&] {
        Db& db2 = other->session.db();
        Transaction tx2(db2);
        const qint64 n = NextGstNumber(other->session, "GST", "27", "12-04-2024");
        db2.exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, VALUE_DATE, DEALING_STATECD, BILLNO, GSTNO)"
                 " VALUES ('C2', :D, '27', 'GST0059', :G)",
                 {{"D", QDate(2024, 4, 12)}, {"G", n}});
        tx2.commit();
        return n;
    });
    EXPECT_EQ(theirs.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    s().db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, VALUE_DATE, DEALING_STATECD, BILLNO, GSTNO)"
                  " VALUES ('C1', :D, '27', 'GST0058', :G)",
                  {{"D", QDate(2024, 4, 10)}, {"G", mine}});
    tx.commit();
    EXPECT_EQ(theirs.get(), 59);

    // Another month of the same state and prefix is not held up.
    Transaction tx3(s().db());
    EXPECT_EQ(NextGstNumber(s(), "GST", "27", "10-05-2024"), 1);
    auto may = std::async(std::launch::async, [&] {
        if (other->session.db().engine() == Engine::Sqlite) return qint64(-1);  // one writer at a time there
        Transaction tx4(other->session.db());
        return NextGstNumber(other->session, "GST", "27", "11-06-2024");
    });
    if (engine() == Engine::Postgres) {
        EXPECT_EQ(may.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    }
    tx3.commit();
    may.get();
}

TAMVEX_ON_ENGINES(Numbers);

}  // namespace
