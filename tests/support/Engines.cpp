#include "Engines.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <QTemporaryDir>
#include <QUuid>
#include <atomic>
#include <cstdlib>

#include "platform/db/PostgresSetup.h"

namespace tamvex::test {

std::vector<Engine> enginesUnderTest()
{
    const char* env = std::getenv("TAMVEX_TEST_ENGINE");
    const QString wanted = env ? QString::fromLocal8Bit(env).toLower() : QStringLiteral("sqlite");
    std::vector<Engine> out;
    for (const QString& part : wanted.split(',', Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (p == "sqlite") out.push_back(Engine::Sqlite);
        else if (p == "postgres" || p == "postgresql") out.push_back(Engine::Postgres);
    }
    if (out.empty()) out.push_back(Engine::Sqlite);
    return out;
}

std::string engineParamName(const ::testing::TestParamInfo<Engine>& info)
{
    return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

namespace {

ConnectInfo serverInfo()
{
    const char* env = std::getenv("TAMVEX_PG");
    if (!env || !*env) throw DbError("TAMVEX_PG is not set: the PostgreSQL run needs a server");
    return postgresConnectInfo(QString::fromLocal8Bit(env));
}

const char* kTemplate = "tamvex_test_template";

// The template database holds orafce and the project's functions, made once per server.
void ensureTemplate(Db& admin, const ConnectInfo& server)
{
    static bool done = false;
    if (done) return;
    admin.exec("SELECT pg_advisory_lock(4711)");
    try {
        const bool exists = !admin.rows("SELECT 1 FROM pg_database WHERE datname = :N",
                                        {{"N", QString::fromLatin1(kTemplate)}}).empty();
        if (!exists)
            admin.exec(QString("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
                           .arg(kTemplate));
        // Also on a template left by an earlier build: it returns at once when up to date.
        ConnectInfo ti = server;
        ti.database = kTemplate;
        auto t = Db::open(ti);
        installPostgresFunctions(*t);
    } catch (...) {
        admin.exec("SELECT pg_advisory_unlock(4711)");
        throw;
    }
    admin.exec("SELECT pg_advisory_unlock(4711)");
    done = true;
}

}  // namespace

TempDataSource::TempDataSource(Engine engine)
{
    if (engine == Engine::Sqlite) {
        QTemporaryDir dir(QDir::tempPath() + "/tamvex-test-XXXXXX");
        dir.setAutoRemove(false);
        if (!dir.isValid()) throw DbError("cannot make a temp folder");
        tempDir_ = dir.path();
        info_.engine = Engine::Sqlite;
        info_.folder = tempDir_;
        return;
    }
    const ConnectInfo server = serverInfo();
    auto admin = Db::open(server);
    ensureTemplate(*admin, server);
    static std::atomic<int> counter{0};
    const QString name = QString("tamvex_t_%1_%2_%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(counter++)
                             .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
    // Another process may be cloning the template at the same moment: retry briefly.
    for (int attempt = 0;; ++attempt) {
        try {
            admin->exec(QString("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(name, kTemplate));
            break;
        } catch (const DbError&) {
            if (attempt >= 50) throw;
            QThread::msleep(100);
        }
    }
    dropName_ = name;
    info_ = server;
    info_.database = name;
}

TempDataSource::~TempDataSource()
{
    if (!tempDir_.isEmpty()) QDir(tempDir_).removeRecursively();
    if (!dropName_.isEmpty()) {
        try {
            auto admin = Db::open(serverInfo());
            admin->exec(QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(dropName_));
        } catch (...) {
        }
    }
}

std::unique_ptr<Db> TempDataSource::connect() const { return Db::open(info_); }

void DbTest::SetUp()
{
    source_ = std::make_unique<TempDataSource>(GetParam());
    db_ = source_->connect();
}

void DbTest::TearDown()
{
    db_.reset();
    source_.reset();
}

}  // namespace tamvex::test
