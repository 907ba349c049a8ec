// A connection whose server went away: outside a transaction the next statement connects
// again and runs; inside one the run fails as a whole and nothing of it stays, and the
// connection works again for the next run. On PostgreSQL (SQLite has no server to lose).
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/db/Db.h"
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

TAMVEX_ON_ENGINES(Reconnect);

// A server of the test's own, stopped and started again under one open connection.
class OwnServer {
public:
    OwnServer()
    {
        const QStringList bins = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        if (bins.isEmpty()) return;
        bin_ = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(bins.last());
        if (!dir_.isValid()) return;
        data_ = dir_.filePath(QStringLiteral("data"));
        if (geteuid() == 0) {  // the server refuses to run as root
            asUser_ = {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")};
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres"), dir_.path()});
        }
        port_ = freePort();
        if (port_ == 0) return;
        ready_ = run(QStringLiteral("initdb"), {QStringLiteral("-D"), data_, QStringLiteral("-U"), QStringLiteral("tamvex"),
                                                 QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8")}) &&
                 start();
    }
    ~OwnServer()
    {
        if (!data_.isEmpty()) run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data_, QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")});
    }
    bool ready() const { return ready_; }
    bool start()
    {
        return run(QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), data_, QStringLiteral("-w"), QStringLiteral("-l"), dir_.filePath(QStringLiteral("log")),
                    QStringLiteral("-o"),
                    QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off").arg(port_).arg(dir_.path()),
                    QStringLiteral("start")});
    }
    bool stop() { return run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data_, QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")}); }
    ConnectInfo info() const
    {
        ConnectInfo ci;
        ci.engine = Engine::Postgres;
        ci.host = QStringLiteral("127.0.0.1");
        ci.port = port_;
        ci.database = QStringLiteral("postgres");
        ci.user = QStringLiteral("tamvex");
        return ci;
    }

private:
    static int freePort()
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return 0;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        int port = 0;
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        close(fd);
        return port;
    }
    bool run(const QString& tool, const QStringList& args)
    {
        QProcess p;
        if (asUser_.isEmpty()) p.start(bin_ + tool, args);
        else p.start(QStringLiteral("runuser"), asUser_ + QStringList{bin_ + tool} + args);
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QTemporaryDir dir_;
    QString bin_, data_;
    QStringList asUser_;
    int port_ = 0;
    bool ready_ = false;
};

TEST(ReconnectToServer, AStatementAfterTheServerRestartedRunsOnTheSameConnection)
{
    if (!test::enginesUnderTest().empty() && std::find(test::enginesUnderTest().begin(), test::enginesUnderTest().end(),
                                                       Engine::Postgres) == test::enginesUnderTest().end())
        GTEST_SKIP() << "PostgreSQL is not under test";
    OwnServer server;
    if (!server.ready()) GTEST_SKIP() << "no PostgreSQL server binaries to start";
    auto db = Db::open(server.info());
    db->exec("CREATE TABLE T (N INTEGER)");
    db->exec("INSERT INTO T (N) VALUES (1)");

    ASSERT_TRUE(server.stop());
    try {
        db->scalar("SELECT COUNT(*) FROM T");
        FAIL() << "a statement ran with the server stopped";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("The connection to the server was lost and could not be restored"));
    }
    EXPECT_FALSE(db->isOpen());

    ASSERT_TRUE(server.start());
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM T").toLongLong(), 1);
    EXPECT_TRUE(db->isOpen());
}

}  // namespace
