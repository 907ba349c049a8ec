// tamvex-demo: creates a demo data source of a chosen size.
//
//   tamvex-demo [--sqlite DIR | --postgres "host=.. port=.. dbname=.. user=.."]
//               [--owner SYSADM] [--clients 300] [--ledger-rows 20000] [--seed N]
//               [--settings FILE [--source-name NSEDATA] [--users-only]] [--samples DIR]
//
// With --settings the data source also gets its own password tables, stored in that
// settings file for the source name, and two users whose passwords are printed once. A
// server data source is also entered in that file under the source name, with its account
// (and its password, only when the keywords give one) as credential 2, the main window's
// default choice. A new SQLite folder is readable by the user only. Sample files of the
// import screens go to --samples DIR, else to the data source's samples folder.
#include <clocale>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "core/DemoData.h"
#include "core/DemoUsers.h"
#include "core/PasswordEncoding.h"
#include "core/Session.h"
#include "core/SessionLoaders.h"
#include "core/Settings.h"
#include "daily_collateral/collectors/DemoCollectorSources.h"
#include "daily_collateral/tables/DemoDailyReport.h"
#include "imports/samples/ImportSamples.h"
#include "platform/db/Db.h"
#include "platform/db/DbSqlite.h"
#include "platform/db/Names.h"
#include "platform/db/PostgresSetup.h"
#include "platform/io/TextFile.h"
#include "platform/ui/ScriptedUi.h"
#include "supervision/BalanceOptions.h"
#include "supervision/Drcrcode.h"
#include "supervision/TableCreate.h"
#include "supervision/report/DemoHistory.h"

using namespace tamvex;

namespace {

// The credential the main window chooses unless told otherwise.
constexpr int kDemoCredential = 2;

void out(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}


// Fresh password tables for the data source in the settings file, and the demo users.
int addUsers(Db& db, const QString& owner, const QString& file, const QString& source)
{
    const PasswordTables tables = PasswordTables::random();
    const std::vector<DemoUser> users = createDemoUsers(db, owner, tables);
    Settings settings(file);
    settings.setPasswordTables(source, tables.texts());
    out(QStringLiteral("Password tables of %1 stored in %2").arg(source, file));
    out(QStringLiteral("Demo users (the passwords are shown only now):"));
    for (const DemoUser& u : users)
        out(QStringLiteral("  %1  password %2  (%3%4)")
                .arg(u.userId, -8)
                .arg(u.password, u.administrator ? QStringLiteral("administrator") : QStringLiteral("ordinary user"),
                     u.commodity ? QStringLiteral(", mode Com") : QStringLiteral(", mode Cap")));
    return 0;
}

// The server data source entered in the settings file; the account is the one connected.
void enterServerSource(Db& db, ConnectInfo info, const QString& file, const QString& source)
{
    if (info.user.isEmpty()) info.user = db.scalar(QStringLiteral("SELECT CURRENT_USER")).toString();
    Settings(file).enterDataSource(source, info, kDemoCredential);
    out(QStringLiteral("Data source %1 entered in %2 (credential %3, account %4)")
            .arg(source, file)
            .arg(kDemoCredential)
            .arg(info.user));
}

// The sample import files, dated the last ledger day, for the data source's clients.
void writeSamples(Db& db, const QString& owner, const QString& folder)
{
    const auto last = db.first(QStringLiteral("SELECT MAX(WDATE) FROM %1").arg(qualified(owner, QStringLiteral("PARTYTRN"))));
    const QDate date = last && !last->isNull(0) ? last->date(0) : QDate::currentDate();
    const auto samples = writeImportSamples(db, owner, folder, date);
    out(QStringLiteral("%1 sample import files written to %2").arg(samples.size()).arg(QDir::toNativeSeparators(folder)));
}

// The client balances of each Friday of the financial year, as the supervision calculation
// leaves them in DRCRCODE, so that the weekly files have balances to report. Returns the dates.
int weekEndBalances(const ConnectInfo& ci, const QString& owner)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("demo.ini")));
    ScriptedUi ui;
    Session session(ui, settings);
    session.con1 = Db::open(ci);
    session.USER = owner;
    session.gDbMode = QStringLiteral("CAP");
    TABLECREATE(session);
    LoadFinancialYear(session);
    LoadSeparateDatabases(session);
    session.gCompanyName = session.db().scalar(QStringLiteral("SELECT COMPANY FROM %1").arg(session.table(QStringLiteral("PARA")))).toString();
    session.gIgnCustCode = session.gMgnFin = session.gInclCom = QStringLiteral("N");
    BalanceOptions options;
    int dates = 0;
    for (QDate d = session.gFinYearFromDate; d <= session.gFinYearToDate; d = d.addDays(1)) {
        if (d.dayOfWeek() != Qt::Friday) continue;
        options.asOnDate = options.marginDate = d;
        DRCRCODE(session, options);
        ++dates;
    }
    return dates;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Qt takes the workstation's locale into the C library; numbers in SQL functions and files use ".".
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName(QStringLiteral("tamvex-demo"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Creates a demo back-office data source."));
    p.addHelpOption();
    const QCommandLineOption sqlite(QStringLiteral("sqlite"), QStringLiteral("SQLite data source folder."), QStringLiteral("DIR"));
    const QCommandLineOption postgres(QStringLiteral("postgres"), QStringLiteral("PostgreSQL connection keywords."),
                                      QStringLiteral("KEYWORDS"));
    const QCommandLineOption owner(QStringLiteral("owner"), QStringLiteral("Schema owner."), QStringLiteral("OWNER"),
                                   QStringLiteral("SYSADM"));
    const QCommandLineOption clients(QStringLiteral("clients"), QStringLiteral("Number of clients."), QStringLiteral("N"),
                                     QStringLiteral("300"));
    const QCommandLineOption rows(QStringLiteral("ledger-rows"), QStringLiteral("Money ledger rows."), QStringLiteral("M"),
                                  QStringLiteral("20000"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the generator."), QStringLiteral("N"),
                                  QStringLiteral("20260401"));
    const QCommandLineOption settingsFile(QStringLiteral("settings"),
                                          QStringLiteral("Settings file that receives the password tables; adds the demo users."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption sourceName(QStringLiteral("source-name"), QStringLiteral("Data source name in the settings."),
                                        QStringLiteral("NAME"), QStringLiteral("NSEDATA"));
    const QCommandLineOption samples(QStringLiteral("samples"), QStringLiteral("Folder of the sample import files."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption usersOnly(QStringLiteral("users-only"),
                                       QStringLiteral("Only the password tables and the demo users, on an existing data source."));
    p.addOptions({sqlite, postgres, owner, clients, rows, seed, settingsFile, sourceName, usersOnly, samples});
    p.process(app);

    if (p.isSet(sqlite) == p.isSet(postgres)) {
        out(QStringLiteral("Give exactly one of --sqlite DIR or --postgres KEYWORDS."));
        return 2;
    }
    bool ok1 = false, ok2 = false, ok3 = false;
    DemoOptions o;
    o.owner = p.value(owner).toUpper();
    o.clients = p.value(clients).toInt(&ok1);
    o.ledgerRows = p.value(rows).toLongLong(&ok2);
    o.seed = p.value(seed).toULongLong(&ok3);
    if (p.isSet(usersOnly) && !p.isSet(settingsFile)) {
        out(QStringLiteral("--users-only needs --settings FILE."));
        return 2;
    }
    if (p.isSet(settingsFile) && !isIdent(p.value(sourceName))) {
        out(QStringLiteral("--source-name takes a plain upper-case name."));
        return 2;
    }
    if (!ok1 || !ok2 || !ok3 || o.clients < 1 || o.ledgerRows < 0) {
        out(QStringLiteral("--clients, --ledger-rows and --seed take whole numbers."));
        return 2;
    }

    ConnectInfo ci;
    QString where;
    if (p.isSet(sqlite)) {
        ci.engine = Engine::Sqlite;
        ci.folder = QDir(p.value(sqlite)).absolutePath();
        if (!createSqliteDataSourceFolder(ci.folder)) {
            out(QStringLiteral("Cannot create the folder %1").arg(ci.folder));
            return 1;
        }
        where = ci.folder;
    } else {
        ci = postgresConnectInfo(p.value(postgres));
        where = QStringLiteral("%1:%2/%3").arg(ci.host).arg(ci.port).arg(ci.database);
    }

    QElapsedTimer clock;
    clock.start();
    o.progress = [](const QString& line) { out(QStringLiteral("  ") + line); };
    try {
        auto db = Db::open(ci);
        if (ci.engine == Engine::Postgres) installPostgresFunctions(*db);
        // The settings file gets the server data source (once it holds the data) and the users.
        const auto finish = [&] {
            if (ci.engine == Engine::Postgres) enterServerSource(*db, ci, p.value(settingsFile), p.value(sourceName));
            return addUsers(*db, o.owner, p.value(settingsFile), p.value(sourceName));
        };
        if (p.isSet(usersOnly)) return finish();
        out(QStringLiteral("Creating demo data in %1 (%2), owner %3: %4 clients, %5 ledger rows")
                .arg(where, engineName(ci.engine), o.owner)
                .arg(o.clients)
                .arg(o.ledgerRows));
        const DemoSummary s = createDemoData(*db, o);
        const daily::DemoDailyReportSummary report = daily::createDemoDailyReport(*db, o.owner);
        // Every Friday's client balances first; the statements of the last Fridays then
        // refresh their own dates as their calculation does.
        QElapsedTimer fridayClock;
        fridayClock.start();
        const int fridays = weekEndBalances(ci, o.owner);
        const double fridaySecs = fridayClock.elapsed() / 1000.0;
        daily::addDemoCollectorSources(*db, o.owner);
        const supv::DemoHistorySummary history = supv::createDemoSupervisionHistory(ci, o.owner);
        const double secs = std::max(clock.elapsed(), qint64(1)) / 1000.0;
        const qint64 total = s.accounts + s.ledgerRows + s.dematRows + s.settlements + s.rates + s.margins;
        out(QStringLiteral("Done in %1 s: %2 accounts (%3 clients), %4 ledger rows, %5 securities ledger rows,"
                           " %6 settlements, %7 rates, %8 margins; %9 rows/s")
                .arg(secs, 0, 'f', 1)
                .arg(s.accounts)
                .arg(s.clients)
                .arg(s.ledgerRows)
                .arg(s.dematRows)
                .arg(s.settlements)
                .arg(s.rates)
                .arg(s.margins)
                .arg(qint64(double(total) / secs)));
        if (report.date.isValid())
            out(QStringLiteral("Daily collateral report of %1: %2 rows").arg(report.date.toString(QStringLiteral("dd-MM-yyyy"))).arg(report.rows));
        const QString samplesFolder =
            p.isSet(samples)        ? QDir(p.value(samples)).absolutePath()
            : p.isSet(sqlite)       ? QDir(ci.folder).filePath(QStringLiteral("samples"))
            : p.isSet(settingsFile) ? importSamplesFolder(Settings(p.value(settingsFile)), p.value(sourceName))
                                    : importSamplesFolder(Settings(), p.value(sourceName));
        writeSamples(*db, o.owner, samplesFolder);
        out(QStringLiteral("Client balances (DRCRCODE) of %1 Fridays in %2 s").arg(fridays).arg(fridaySecs, 0, 'f', 1));
        if (history.last.isValid())
            out(QStringLiteral("Supervision statements of %1 Fridays up to %2").arg(history.statements)
                    .arg(history.last.toString(QStringLiteral("dd-MM-yyyy"))));
        if (p.isSet(settingsFile)) return finish();
    } catch (const DbError& e) {
        out(QStringLiteral("Error: %1").arg(e.text()));
        return 1;
    } catch (const TextFileError& e) {
        out(QStringLiteral("Error: %1").arg(e.text()));
        return 1;
    }
    return 0;
}
