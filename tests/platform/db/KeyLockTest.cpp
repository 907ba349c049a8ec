// Key locks between two connections: a second run of one key waits for the first to commit,
// says so while it waits, and gives up after its timeout; other keys do not wait.
#include <QThread>
#include <atomic>
#include <thread>

#include "platform/db/KeyLock.h"
#include "support/Engines.h"

namespace tamvex::test {
namespace {

using namespace std::chrono_literals;

class KeyLockTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().ensureOwner(QStringLiteral("SYSADM"));  // SQLite's write lock is on the owner's file
        db().exec(QStringLiteral("CREATE TABLE SYSADM.T (WDATE DATE)"));
    }

    struct Counted {
        std::atomic<int> waiting{0};
        std::atomic<int> over{0};
        LockWait wait(std::chrono::milliseconds timeout)
        {
            LockWait w;
            w.timeout = timeout;
            w.poll = 20ms;
            w.waiting = [this] { ++waiting; };
            w.waitOver = [this] { ++over; };
            return w;
        }
    };

    // A second connection whose whole-data-source wait (SQLite) is `wait`.
    std::unique_ptr<Db> second(const LockWait& wait)
    {
        auto db = source().connect();
        db->setBusyWait(wait);
        return db;
    }

    // Takes the second connection's transaction and lock on (table, key); SQLite waits at BEGIN.
    static void beginAndLock(Db& db, const QString& table, const QString& key, const LockWait& wait)
    {
        db.begin();
        lockTableKey(db, table, key, wait);
    }
};

TEST_P(KeyLockTest, NeedsAnOpenTransaction)
{
    EXPECT_THROW(lockUntilCommit(db(), QStringLiteral("X")), std::logic_error);
    Transaction tx(db());
    EXPECT_NO_THROW(lockTableKey(db(), QStringLiteral("SYSADM.T"), QStringLiteral("2026-12-11")));
    EXPECT_NO_THROW(lockTableKey(db(), QStringLiteral("SYSADM.T"), QStringLiteral("2026-12-11")));  // held already
    tx.commit();
}

TEST_P(KeyLockTest, SecondRunOfOneKeyGivesUpAfterItsTimeoutAndSaysItWaited)
{
    Transaction first(db());
    lockTableKey(db(), QStringLiteral("SYSADM.T"), QStringLiteral("2026-12-11"));

    Counted counted;
    const LockWait wait = counted.wait(1500ms);
    auto other = second(wait);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(beginAndLock(*other, QStringLiteral("SYSADM.T"), QStringLiteral("2026-12-11"), wait), DbError);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 1400ms);
    EXPECT_GE(counted.waiting.load(), 1);
    EXPECT_EQ(counted.over.load(), 1);
    if (other->transactionDepth() > 0) other->rollback();
    first.commit();
}

TEST_P(KeyLockTest, WaitingRunGoesOnWhenTheFirstCommits)
{
    Transaction first(db());
    lockTableKey(db(), QStringLiteral("SYSADM.T"), QStringLiteral("2026-12-11"));

    Counted counted;
    const LockWait wait = counted.wait(20s);
    auto other = second(wait);
    std::string error;
    std::thread t([&] {
        try {
            beginAndLock(*other, QStringLiteral("SYSADM.T"), QStringLiteral("2026-12-11"), wait);
            other->commit();
        } catch (const std::exception& e) {
            error = e.what();
        }
    });
    QThread::msleep(1300);
    first.commit();
    t.join();
    EXPECT_EQ(error, "");
    EXPECT_GE(counted.waiting.load(), 1);
}

TEST_P(KeyLockTest, OtherKeysGoOnAndTheWholeTableWaitsForAnyKey)
{
    if (engine() != Engine::Postgres) GTEST_SKIP() << "SQLite holds one write lock for the whole data source";
    Transaction first(db());
    lockTableKey(db(), QStringLiteral("SYSADM.T"), QStringLiteral("2026-12-11"));

    Counted counted;
    auto other = source().connect();
    other->begin();
    EXPECT_NO_THROW(lockTableKey(*other, QStringLiteral("SYSADM.T"), QStringLiteral("2026-12-12"), counted.wait(5s)));
    EXPECT_NO_THROW(lockTableKey(*other, QStringLiteral("SYSADM.U"), QStringLiteral("2026-12-11"), counted.wait(5s)));
    EXPECT_EQ(counted.waiting.load(), 0);
    EXPECT_THROW(lockTableKey(*other, QStringLiteral("SYSADM.T"), {}, counted.wait(300ms)), LockTimeout);
    other->rollback();
    first.commit();
}

// A run that locks thousands of keys at once (a save over many accounts) holds every one.
TEST_P(KeyLockTest, ThousandsOfKeysAreAllTakenAtOnce)
{
    if (engine() != Engine::Postgres) GTEST_SKIP() << "SQLite holds one write lock for the whole data source";
    std::vector<TableKey> keys;
    for (int i = 0; i < 2000; ++i) keys.push_back({QStringLiteral("SYSADM.T"), QStringLiteral("A%1").arg(i)});
    Transaction first(db());
    lockTableKeys(db(), keys);

    Counted counted;
    auto other = source().connect();
    other->begin();
    EXPECT_NO_THROW(lockTableKey(*other, QStringLiteral("SYSADM.T"), QStringLiteral("B"), counted.wait(5s)));
    for (const char* taken : {"A0", "A1999"})
        EXPECT_THROW(lockTableKey(*other, QStringLiteral("SYSADM.T"), QString::fromLatin1(taken), counted.wait(100ms)), LockTimeout);
    other->rollback();
    first.commit();
}

// Keys nest at '|': a key meets the keys above and below it, never its siblings.
TEST_P(KeyLockTest, ANestedKeyMeetsItsParentsAndChildrenButNotItsSiblings)
{
    if (engine() != Engine::Postgres) GTEST_SKIP() << "SQLite holds one write lock for the whole data source";
    const QString t = QStringLiteral("SYSADM.T");
    const struct {
        const char* held;
        const char* asked;
        bool waits;
    } cases[] = {
        {"2026-12-11|NSE", "2026-12-11|BSE", false},    {"2026-12-11|NSE", "2026-12-11", true},
        {"2026-12-11|NSE", "2026-12-11|NSE|CM", true},  {"2026-12-11", "2026-12-11|NSE", true},
        {"2026-12-11|NSE|CM", "2026-12-11|NSE|FO", false}, {"2026-12-11|NSE|CM", "2026-12-12|NSE|CM", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " / " + c.asked);
        Transaction first(db());
        lockTableKey(db(), t, QString::fromLatin1(c.held));
        Counted counted;
        auto other = source().connect();
        other->begin();
        if (c.waits)
            EXPECT_THROW(lockTableKey(*other, t, QString::fromLatin1(c.asked), counted.wait(150ms)), LockTimeout);
        else
            EXPECT_NO_THROW(lockTableKey(*other, t, QString::fromLatin1(c.asked), counted.wait(150ms)));
        EXPECT_EQ(counted.waiting.load() > 0, c.waits);
        other->rollback();
        first.commit();
    }
}

TEST(DateKeys, EachDateOfThePeriodInOrder)
{
    EXPECT_EQ(dateKeys(QDate(2026, 12, 30), QDate(2027, 1, 1)),
              (QStringList{QStringLiteral("2026-12-30"), QStringLiteral("2026-12-31"), QStringLiteral("2027-01-01")}));
    EXPECT_TRUE(dateKeys(QDate(2026, 12, 2), QDate(2026, 12, 1)).isEmpty());
    EXPECT_TRUE(dateKeys(QDate(), QDate(2026, 12, 1)).isEmpty());
    EXPECT_EQ(dateKey(QDate(2026, 12, 1)), "2026-12-01");
    EXPECT_EQ(dateKey(QDate(2026, 12, 1), QStringLiteral("NSE")), "2026-12-01|NSE");
}

}  // namespace

TAMVEX_ON_ENGINES(KeyLockTest);

}  // namespace tamvex::test
