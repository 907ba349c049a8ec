#include "Engines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTemporaryDir>
#include <QUuid>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>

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

// Tests that start threads make their data sources in the test's own thread; the lock is for
// the rare one that does not.
std::recursive_mutex& lock()
{
    static std::recursive_mutex m;
    return m;
}

// One connection to the server for the whole process: it makes and drops the databases.
Db& admin()
{
    static std::unique_ptr<Db> db;
    if (!db) db = Db::open(serverInfo());
    return *db;
}

// The template database holds orafce and the project's functions, made once per server.
void ensureTemplate(const ConnectInfo& server)
{
    static bool done = false;
    if (done) return;
    admin().exec("SELECT pg_advisory_lock(4711)");
    try {
        const bool exists = !admin().rows("SELECT 1 FROM pg_database WHERE datname = :N",
                                          {{"N", QString::fromLatin1(kTemplate)}}).empty();
        if (!exists)
            admin().exec(QString("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
                             .arg(kTemplate));
        // Also on a template left by an earlier build: it returns at once when up to date.
        ConnectInfo ti = server;
        ti.database = kTemplate;
        auto t = Db::open(ti);
        installPostgresFunctions(*t);
    } catch (...) {
        admin().exec("SELECT pg_advisory_unlock(4711)");
        throw;
    }
    admin().exec("SELECT pg_advisory_unlock(4711)");
    done = true;
}

QString uniqueDatabaseName()
{
    static std::atomic<int> counter{0};
    return QString("tamvex_t_%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(counter++)
        .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
}

// A new database as a copy of `from`. Another process may be cloning the same template at
// that moment, or a closed connection to it may not have ended yet: retry briefly.
void cloneDatabase(const QString& name, const QString& from)
{
    for (int attempt = 0;; ++attempt) {
        try {
            admin().exec(QString("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(name, from));
            return;
        } catch (const DbError&) {
            if (attempt >= 50) throw;
            QThread::msleep(100);
        }
    }
}

void dropDatabase(const QString& name)
{
    try {
        admin().exec(QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    } catch (...) {
    }
}

// A test's database is dropped one data source later: its connections have ended by then, so
// the drop does not wait for them (PostgreSQL waits in steps of 100 ms).
struct LaterDrops {
    QStringList just;   // dropped after the next data source is made
    QStringList older;  // dropped before it is made
};
LaterDrops& laterDrops()
{
    static LaterDrops d;
    return d;
}
void dropOlderDatabases()
{
    LaterDrops& d = laterDrops();
    for (const QString& name : d.older) dropDatabase(name);
    d.older = d.just;
    d.just.clear();
}

QString newTempFolder()
{
    QTemporaryDir dir(QDir::tempPath() + "/tamvex-test-XXXXXX");
    dir.setAutoRemove(false);
    if (!dir.isValid()) throw DbError("cannot make a temp folder");
    return dir.path();
}

// The prepared data sources of this process by engine and key; each is the template of its copies.
std::map<std::pair<int, QString>, ConnectInfo>& preparedSources()
{
    static std::map<std::pair<int, QString>, ConnectInfo> made;
    return made;
}

}  // namespace

TempDataSource::TempDataSource(Engine engine)
{
    std::lock_guard guard(lock());
    if (engine == Engine::Sqlite) {
        tempDir_ = newTempFolder();
        info_.engine = Engine::Sqlite;
        info_.folder = tempDir_;
        return;
    }
    const ConnectInfo server = serverInfo();
    ensureTemplate(server);
    dropOlderDatabases();
    const QString name = uniqueDatabaseName();
    cloneDatabase(name, QString::fromLatin1(kTemplate));
    dropName_ = name;
    info_ = server;
    info_.database = name;
}

TempDataSource::TempDataSource(Engine engine, const QString& key, const Prepare& prepare)
{
    std::lock_guard guard(lock());
    auto& made = preparedSources();
    auto it = made.find({int(engine), key});
    if (it == made.end()) {
        TempDataSource blank(engine);
        prepare(*blank.connect());
        // Kept until cleanUpDataSources.
        blank.tempDir_.clear();
        blank.dropName_.clear();
        it = made.emplace(std::pair{int(engine), key}, blank.info_).first;
    }
    copyOf(it->second);
}

void TempDataSource::copyOf(const ConnectInfo& from)
{
    if (from.engine == Engine::Sqlite) {
        tempDir_ = newTempFolder();
        info_ = from;
        info_.folder = tempDir_;
        const QDir source(from.folder);
        for (const QString& f : source.entryList(QDir::Files))
            if (!QFile::copy(source.filePath(f), QDir(tempDir_).filePath(f)))
                throw DbError(QString("cannot copy %1 to %2").arg(source.filePath(f), tempDir_));
        return;
    }
    dropOlderDatabases();
    const QString name = uniqueDatabaseName();
    cloneDatabase(name, from.database);
    dropName_ = name;
    info_ = from;
    info_.database = name;
}

TempDataSource::~TempDataSource()
{
    if (!tempDir_.isEmpty()) QDir(tempDir_).removeRecursively();
    if (!dropName_.isEmpty()) {
        std::lock_guard guard(lock());
        laterDrops().just << dropName_;
    }
}

void cleanUpDataSources()
{
    std::lock_guard guard(lock());
    dropOlderDatabases();
    dropOlderDatabases();
    for (const auto& [key, info] : preparedSources()) {
        if (info.engine == Engine::Sqlite) QDir(info.folder).removeRecursively();
        else dropDatabase(info.database);
    }
    preparedSources().clear();
}

std::unique_ptr<Db> TempDataSource::connect() const { return Db::open(info_); }

void DbTest::SetUp()
{
    source_ = std::make_unique<TempDataSource>(GetParam());
    db_ = source_->connect();
}

void DbTest::SetUpFrom(const QString& key, const Prepare& prepare)
{
    source_ = std::make_unique<TempDataSource>(GetParam(), key, prepare);
    db_ = source_->connect();
}

void DbTest::TearDown()
{
    db_.reset();
    source_.reset();
}

}  // namespace tamvex::test
