// bench_bulk_load: loads one generated comma-separated file of N lines and 20 fields into
// the same table with the BulkLoader and with the engines' own command-line loaders
// (sqlite3 .import, psql \copy), measured in the same run, and prints our time as a
// ratio to theirs.
//
//   bench_bulk_load [--lines 1000000] [--repeat 2] [--max-ratio R]
//
// SQLite always runs (a temp data source); PostgreSQL runs when TAMVEX_PG names a server
// (a new database there, dropped at the end). Each load is timed --repeat times and the
// best time counts. The exit status is 1 when a load fails or loses rows, or with
// --max-ratio when our load takes longer than that many times the tool's.
#include <clocale>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>
#include <functional>

#include "platform/db/BulkLoader.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"

using namespace tamvex;

namespace {

void out(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

const char* kColumns =
    "CODE VARCHAR2(10), NAME VARCHAR2(60), BRANCH VARCHAR2(10), PAN VARCHAR2(10), ISIN VARCHAR2(12), "
    "SCRIP VARCHAR2(20), SERIES VARCHAR2(2), EXCH VARCHAR2(5), SEGMENT VARCHAR2(5), SETTNO VARCHAR2(10), "
    "TRADE_DATE DATE, SETT_DATE DATE, QTY NUMBER(15), RATE NUMBER(15,4), AMOUNT NUMBER(18,2), "
    "BROKERAGE NUMBER(15,2), STT NUMBER(15,2), NET NUMBER(18,2), REMARKS VARCHAR2(40), FLAG VARCHAR2(1)";

// One line of the file: text, dates as yyyy-MM-dd, numbers in plain notation; the name is
// quoted and holds a comma now and then.
void writeFile(const QString& path, qint64 lines)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw DbError(QStringLiteral("cannot write %1").arg(path));
    QByteArray buf;
    buf.reserve(1 << 20);
    const QDate base(2024, 4, 1);
    char line[512];
    for (qint64 i = 0; i < lines; ++i) {
        const QDate td = base.addDays(i % 300);
        const QDate sd = td.addDays(1);
        const qint64 qty = 1 + i % 5000;
        const double rate = 10 + (i % 100000) / 100.0;
        const double amount = qty * rate;
        const int n = std::snprintf(
            line, sizeof line,
            "C%07lld,\"Client %lld%s\",B%03lld,ABCPD%04lldK,INE%09lld,SCRIP%lld,EQ,NSE,CM,2024%04lld,"
            "%04d-%02d-%02d,%04d-%02d-%02d,%lld,%.4f,%.2f,%.2f,%.2f,%.2f,remark %lld,%c\n",
            i, i, i % 7 == 0 ? ", Mumbai" : "", i % 500, i % 10000, i % 100000000, i % 3000, i % 250,
            td.year(), td.month(), td.day(), sd.year(), sd.month(), sd.day(), qty, rate, amount, amount * 0.003,
            amount * 0.001, amount * 1.004, i % 1000, i % 2 ? 'Y' : 'N');
        buf.append(line, n);
        if (buf.size() > (1 << 20) - 512) {
            f.write(buf);
            buf.clear();
        }
    }
    f.write(buf);
}

BulkLoadOptions options()
{
    BulkLoadOptions o;
    o.owner = QStringLiteral("BENCH");
    o.table = QStringLiteral("BULK_LOAD");
    for (const QString& col : QString::fromLatin1(kColumns).split(QStringLiteral(", "))) {
        const QString name = col.section(QLatin1Char(' '), 0, 0);
        LoadField f(name);
        if (col.contains(QLatin1String("DATE")) && !col.contains(QLatin1String("VARCHAR2")))
            f = LoadField(name, LoadField::Type::Date, QStringLiteral("YYYY-MM-DD"));
        o.fields.push_back(f);
    }
    o.enclosure = '"';
    return o;
}

double bestOf(int repeat, const std::function<void()>& prepare, const std::function<void()>& work)
{
    double best = 1e100;
    for (int i = 0; i < repeat; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}

// Runs a program with arguments (no shell); throws when it fails.
void run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw DbError(QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(p.readAllStandardError())));
    const QByteArray err = p.readAllStandardError();
    if (!err.trimmed().isEmpty())
        throw DbError(QStringLiteral("%1: %2").arg(program, QString::fromLocal8Bit(err)));
}

qint64 count(Db& db) { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM BENCH.BULK_LOAD")).toLongLong(); }

ConnectInfo postgresInfo(const QString& text, QString& password)
{
    const ConnectInfo ci = postgresConnectInfo(text);
    password = ci.password;
    return ci;
}

struct Outcome {
    bool ok = true;
    double worst = 0;
};

void report(Outcome& o, const QString& engine, const QString& tool, double ours, double theirs, qint64 lines)
{
    const double ratio = ours / theirs;
    o.worst = std::max(o.worst, ratio);
    out(QStringLiteral("%1: BulkLoader %2 s (%3 lines/s), %4 %5 s, ratio %6")
            .arg(engine)
            .arg(ours, 0, 'f', 2)
            .arg(qint64(lines / ours))
            .arg(tool)
            .arg(theirs, 0, 'f', 2)
            .arg(ratio, 0, 'f', 2));
}

void benchSqlite(Outcome& o, const QString& file, qint64 lines, int repeat, const QString& work)
{
    ConnectInfo ci;
    ci.engine = Engine::Sqlite;
    ci.folder = work + QStringLiteral("/sqlite");
    QDir().mkpath(ci.folder);
    auto db = Db::open(ci);
    db->ensureOwner(QStringLiteral("BENCH"));
    db->exec(QStringLiteral("CREATE TABLE BENCH.BULK_LOAD (%1)").arg(dialect::ddl(Engine::Sqlite, QString::fromLatin1(kColumns))));
    const BulkLoadOptions opts = options();
    qint64 loaded = 0;
    const double ours = bestOf(
        repeat, [&] { db->exec(QStringLiteral("DELETE FROM BENCH.BULK_LOAD")); },
        [&] { loaded = BulkLoader(*db, opts).load(file).loaded; });
    if (loaded != lines || count(*db) != lines) {
        out(QStringLiteral("sqlite: BulkLoader loaded %1 of %2 lines").arg(loaded).arg(lines));
        o.ok = false;
    }
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        out(QStringLiteral("sqlite: no sqlite3 program; comparison skipped"));
        return;
    }
    const QString cliDb = work + QStringLiteral("/cli.db");
    const double theirs = bestOf(
        repeat,
        [&] {
            QFile::remove(cliDb);
            run(sqlite3, {cliDb, QStringLiteral("CREATE TABLE BULK_LOAD (%1)")
                                     .arg(dialect::ddl(Engine::Sqlite, QString::fromLatin1(kColumns)))});
        },
        [&] { run(sqlite3, {cliDb, QStringLiteral(".mode csv"), QStringLiteral(".import '%1' BULK_LOAD").arg(file)}); });
    report(o, QStringLiteral("sqlite"), QStringLiteral("sqlite3 .import"), ours, theirs, lines);
}

void benchPostgres(Outcome& o, const QString& file, qint64 lines, int repeat)
{
    const QByteArray env = qgetenv("TAMVEX_PG");
    if (env.isEmpty()) {
        out(QStringLiteral("postgres: TAMVEX_PG is not set; skipped"));
        return;
    }
    QString password;
    const ConnectInfo server = postgresInfo(QString::fromLocal8Bit(env), password);
    const QString name = QStringLiteral("tamvex_bench_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(10));
    Db::open(server)->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'").arg(name));
    struct Drop {
        ConnectInfo server;
        QString name;
        ~Drop()
        {
            try {
                Db::open(server)->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
            } catch (const DbError&) {
            }
        }
    } drop{server, name};
    ConnectInfo ci = server;
    ci.database = name;
    auto db = Db::open(ci);
    db->ensureOwner(QStringLiteral("BENCH"));
    db->exec(QStringLiteral("CREATE TABLE BENCH.BULK_LOAD (%1)").arg(dialect::ddl(Engine::Postgres, QString::fromLatin1(kColumns))));
    const BulkLoadOptions opts = options();
    qint64 loaded = 0;
    const double ours = bestOf(
        repeat, [&] { db->exec(QStringLiteral("TRUNCATE TABLE BENCH.BULK_LOAD")); },
        [&] { loaded = BulkLoader(*db, opts).load(file).loaded; });
    if (loaded != lines || count(*db) != lines) {
        out(QStringLiteral("postgres: BulkLoader loaded %1 of %2 lines").arg(loaded).arg(lines));
        o.ok = false;
    }
    const QString psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
    if (psql.isEmpty()) {
        out(QStringLiteral("postgres: no psql program; comparison skipped"));
        return;
    }
    // The password reaches psql through its environment, never its command line.
    QProcessEnvironment penv = QProcessEnvironment::systemEnvironment();
    if (!password.isEmpty())
        penv.insert(QStringLiteral("PGPASSWORD"), password);
    QStringList conn;
    if (!server.host.isEmpty()) conn << QStringLiteral("host=%1").arg(server.host);
    conn << QStringLiteral("port=%1").arg(server.port);
    if (!server.user.isEmpty()) conn << QStringLiteral("user=%1").arg(server.user);
    conn << QStringLiteral("dbname=%1").arg(name);
    const double theirs = bestOf(
        repeat, [&] { db->exec(QStringLiteral("TRUNCATE TABLE BENCH.BULK_LOAD")); },
        [&] {
            run(psql, {conn.join(QLatin1Char(' ')), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                       QStringLiteral("-c"), QStringLiteral("\\copy bench.bulk_load FROM '%1' WITH (FORMAT csv)").arg(file)},
                penv);
        });
    if (count(*db) != lines) {
        out(QStringLiteral("postgres: psql loaded %1 of %2 lines").arg(count(*db)).arg(lines));
        o.ok = false;
    }
    report(o, QStringLiteral("postgres"), QStringLiteral("psql \\copy"), ours, theirs, lines);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Qt takes the workstation's locale into the C library; numbers in SQL functions and files use ".".
    std::setlocale(LC_NUMERIC, "C");
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("lines"), QStringLiteral("Lines of the file."), QStringLiteral("n"), QStringLiteral("1000000")});
    parser.addOption({QStringLiteral("repeat"), QStringLiteral("Timed runs of each load; the best counts."), QStringLiteral("n"), QStringLiteral("2")});
    parser.addOption({QStringLiteral("max-ratio"), QStringLiteral("Fail when a ratio is above this."), QStringLiteral("r")});
    parser.process(app);
    const qint64 lines = parser.value(QStringLiteral("lines")).toLongLong();
    const int repeat = std::max(1, parser.value(QStringLiteral("repeat")).toInt());
    if (lines <= 0) {
        out(QStringLiteral("--lines must be a positive number"));
        return 2;
    }

    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/tamvex-bulk-XXXXXX"));
    if (!work.isValid()) {
        out(QStringLiteral("cannot make a temp folder"));
        return 1;
    }
    Outcome o;
    try {
        const QString file = work.filePath(QStringLiteral("bulk.csv"));
        writeFile(file, lines);
        out(QStringLiteral("file: %1 lines of 20 fields, %2 MB").arg(lines).arg(QFileInfo(file).size() / 1048576.0, 0, 'f', 1));
        benchSqlite(o, file, lines, repeat, work.path());
        benchPostgres(o, file, lines, repeat);
    } catch (const DbError& e) {
        out(QStringLiteral("failed: %1").arg(e.text()));
        return 1;
    }
    if (!o.ok)
        return 1;
    if (parser.isSet(QStringLiteral("max-ratio")) && o.worst > parser.value(QStringLiteral("max-ratio")).toDouble()) {
        out(QStringLiteral("a ratio is above %1").arg(parser.value(QStringLiteral("max-ratio"))));
        return 1;
    }
    return 0;
}
