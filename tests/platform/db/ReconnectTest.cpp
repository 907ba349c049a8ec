// A connection whose server went away: outside a transaction the next statement connects
// again and runs; inside one the run fails as a whole and nothing of it stays, and the
// connection works again for the next run. On PostgreSQL (SQLite has no server to lose).
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/OwnServer.h"
#include "platform/db/ReconnectWait.h"
#include "support/Engines.h"

using namespace tamvex;

namespace {

class Reconnect : public test::DbTest {
protected:
    void SetUp() override
    {
        if (GetParam() != Engine::Postgres) GTEST_SKIP() << "no server to lose on SQLite";
        DbTest::SetUp();
        db().exec("CREATE TABLE T (N INTEGER)");
        other_ = source().connect();
    }
    // The server ends this connection's backend, as a restart or a network break would.
    void dropConnection()
    {
        const qint64 pid = db().scalar("SELECT pg_catalog.pg_backend_pid()").toLongLong();
        ASSERT_TRUE(other_->scalar("SELECT pg_catalog.pg_terminate_backend(CAST(:P AS INTEGER))", {{"P", pid}}).toBool());
        for (int i = 0; i < 100 && other_->scalar("SELECT COUNT(*) FROM pg_catalog.pg_stat_activity WHERE pid = CAST(:P AS INTEGER)", {{"P", pid}})
                                           .toLongLong() > 0;
             ++i)
            usleep(20000);
    }
    std::unique_ptr<Db> other_;
};

TEST_P(Reconnect, AStatementAfterTheConnectionWasDroppedRunsOnANewOne)
{
    dropConnection();
    EXPECT_EQ(db().exec("INSERT INTO T (N) VALUES (1)"), 1);
    EXPECT_TRUE(db().isOpen());
    dropConnection();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T").toLongLong(), 1);
}

TEST_P(Reconnect, ARunThatLosesItsConnectionFailsWholeAndTheNextRunWorks)
{
    {
        Transaction tx(db());
        db().exec("INSERT INTO T (N) VALUES (1)");
        dropConnection();
        // Every later statement of the run fails, so none of it lands on the new connection.
        EXPECT_THROW(db().exec("INSERT INTO T (N) VALUES (2)"), DbError);
        EXPECT_THROW(db().exec("INSERT INTO T (N) VALUES (3)"), DbError);
        try {
            tx.commit();
            FAIL() << "a lost run committed";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().contains("lost")) << e.text().toStdString();
        }
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T").toLongLong(), 0);
    {
        Transaction tx(db());
        db().exec("INSERT INTO T (N) VALUES (4)");
        tx.commit();
    }
    EXPECT_EQ(other_->scalar("SELECT COUNT(*) FROM T").toLongLong(), 1);
}

// A bulk insert whose connection went: the whole load fails, and the connection works again.
TEST_P(Reconnect, ABulkInsertThatLosesItsConnectionFailsWholeAndTheNextRunWorks)
{
    {
        auto bulk = db().bulkInsert("T", {"N"});
        bulk->add({1});
        dropConnection();
        try {
            bulk->finish();
            FAIL() << "a lost load finished";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), "The connection to the server was lost during the run: nothing of it was saved");
        }
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(db().exec("INSERT INTO T (N) VALUES (2)"), 1);
    EXPECT_EQ(other_->scalar("SELECT COUNT(*) FROM T").toLongLong(), 1);
}

// A temporary table went with the dropped connection: a statement that needs it asks for the
// step that makes it, until it is made again; other missing tables keep the server's error.
TEST_P(Reconnect, ATemporaryTableOfTheDroppedConnectionAsksForShowAgain)
{
    ddl::createTempTable(db(), "WORK_T", "N NUMBER(5)");
    db().exec("INSERT INTO WORK_T (N) VALUES (1)");
    dropConnection();
    const QString showAgain = "The connection to the server was lost after Show, and the rows Show prepared went with it: "
                              "press Show again";
    for (const char* sql : {"SELECT COUNT(*) FROM WORK_T", "SELECT N FROM T JOIN pg_temp.work_t USING (N)"}) {
        try {
            db().scalar(sql);
            FAIL() << sql;
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), showAgain) << sql;
        }
    }
    try {
        db().exec("DELETE FROM WORK_TX");
        FAIL() << "a missing table";
    } catch (const DbError& e) {
        EXPECT_NE(e.text(), showAgain);
    }
    ddl::createTempTable(db(), "WORK_T", "N NUMBER(5)");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM WORK_T").toLongLong(), 0);
}

TAMVEX_ON_ENGINES(Reconnect);

TEST(ReconnectToServer, AStatementAfterTheServerRestartedRunsOnTheSameConnection)
{
    if (!test::postgresUnderTest()) GTEST_SKIP() << "PostgreSQL is not under test";
    test::OwnServer server;
    if (!server.ready()) GTEST_SKIP() << "no PostgreSQL server binaries to start";
    auto db = Db::open(server.info());
    db->exec("CREATE TABLE T (N INTEGER)");
    db->exec("INSERT INTO T (N) VALUES (1)");

    ASSERT_TRUE(server.stop());
    try {
        db->scalar("SELECT COUNT(*) FROM T");
        FAIL() << "a statement ran with the server stopped";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("The connection to the server was lost and could not be restored: try again when "
                                           "the server is back"));
    }
    EXPECT_FALSE(db->isOpen());

    ASSERT_TRUE(server.start());
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM T").toLongLong(), 1);
    EXPECT_TRUE(db->isOpen());
}

TEST(ReconnectToServer, AReconnectKeepsTryingForItsWaitShowingItAndSaysWhenItWorks)
{
    if (!test::postgresUnderTest()) GTEST_SKIP() << "PostgreSQL is not under test";
    test::OwnServer server;
    if (!server.ready()) GTEST_SKIP() << "no PostgreSQL server binaries to start";
    auto db = Db::open(server.info());
    int waiting = 0, over = 0, restored = 0;
    ReconnectWait wait;
    wait.timeout = std::chrono::milliseconds(1200);
    wait.pause = std::chrono::milliseconds(200);
    wait.waiting = [&] { ++waiting; };
    wait.waitOver = [&] { ++over; };
    wait.restored = [&] { ++restored; };
    db->setReconnectWait(wait);

    ASSERT_TRUE(server.stop());
    EXPECT_THROW(db->scalar("SELECT 1"), DbError);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(db->reconnect());
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
    EXPECT_GT(waiting, 3);  // the caller's windows were painted all along
    EXPECT_EQ(over, 2);     // the statement's wait and reconnect()'s
    EXPECT_EQ(restored, 0);

    ASSERT_TRUE(server.start());
    EXPECT_TRUE(db->reconnect());
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(db->scalar("SELECT 1").toLongLong(), 1);
    EXPECT_EQ(restored, 1);  // an open connection is not made again
}

}  // namespace
