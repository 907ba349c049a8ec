// tamvex-demo: creates a demo data source of a chosen size, its data ending on the last trading
// day before today (DemoFirm).
//
//   tamvex-demo [--sqlite DIR | --postgres "host=.. port=.. dbname=.. user=.."]
//               [--owner SYSADM] [--clients 300] [--ledger-rows 20000] [--seed N]
//               [--settings FILE [--source-name NSEDATA] [--users-only]] [--samples DIR]
//   tamvex-demo --sinks [--seconds N]
//
// With --settings the data source also gets the demo users, whose passwords are printed once
// (USERFILE keeps only their salted hashes), and their names in that settings file. A
// server data source is also entered in that file under the source name, with its account
// (and its password, only when the keywords give one) as credential 2, the main window's
// default choice. A new SQLite folder is readable by the user only. Sample files of the
// import screens go to --samples DIR, else to the data source's samples folder.
//
// --sinks runs the local SMTP (127.0.0.1:2525) and HTTP (127.0.0.1:8089) sinks that the demo's
// mail settings point at, printing what arrives, until Ctrl-C (or for --seconds N).
#include <clocale>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <cstdio>

#include "core/import/ImportSamples.h"
#include "core/schema/OwnTable.h"
#include "core/session/Settings.h"
#include "demo/peak_margin/DemoAllocationFiles.h"
#include "demo/postings/DemoAuctionPenalty.h"
#include "demo/postings/DemoAuctionRate.h"
#include "demo/DemoCommodity.h"
#include "demo/DemoFirm.h"
#include "demo/DemoImports.h"
#include "demo/DemoMail.h"
#include "demo/peak_margin/DemoPeakMargin.h"
#include "demo/firms/DemoQzeBranches.h"
#include "demo/unpaid/DemoUnpaidImports.h"
#include "demo/unpaid/DemoUnpaidRelease.h"
#include "demo/DemoUsers.h"
#include "demo/firms/DemoZarvo.h"
#include "platform/db/Db.h"
#include "platform/db/DbSqlite.h"
#include "platform/db/Names.h"
#include "platform/db/PostgresSetup.h"
#include "platform/io/TextFile.h"

using namespace tamvex;

namespace {

// The credential the main window chooses unless told otherwise.
constexpr int kDemoCredential = 2;

void out(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}


// The demo users, noted in the settings file for the source name, and the demo's settings.
int addUsers(Db& db, const QString& owner, const QString& file, const QString& source)
{
    const std::vector<DemoUser> users = createDemoUsers(db, owner);
    Settings settings(file);
    QStringList names;
    for (const DemoUser& u : users) names << u.userId;
    settings.setValue(QStringLiteral("Demo_%1/users").arg(source), names.join(QLatin1Char(' ')));
    addPeakSettings(settings);
    addAllocationSettings(settings);
    const QString unpaidCode = addUnpaidPostingSettings(settings);
    addUnpaidReleaseSettings(settings);
    addQzeBranchSettings(settings);
    addAuctionPenaltySettings(settings);
    addAuctionRateSettings(settings);
    addZarvoSettings(settings);
    out(QStringLiteral("Demo users of %1 (the passwords are shown only now):").arg(source));
    for (const DemoUser& u : users)
        out(QStringLiteral("  %1  password %2  (%3%4)")
                .arg(u.userId, -8)
                .arg(u.password, u.administrator ? QStringLiteral("administrator") : QStringLiteral("ordinary user"),
                     QStringLiteral(", mode %1, owner %2").arg(u.commodity ? QStringLiteral("Com") : QStringLiteral("Cap"), u.owner)));
    out(QStringLiteral("Access code of the \"Dematlgr\" frame of Unpaid Selling Qty: %1").arg(unpaidCode));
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


}  // namespace

int main(int argc, char** argv)
{
    // The program's own tables are those defined before main.
    tamvex::freezeOwnTableRegistry();
    QCoreApplication app(argc, argv);
    // Qt takes the workstation's locale into the C library; numbers in SQL functions and files use ".".
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName(QStringLiteral("tamvex-demo"));

    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Creates a demo back-office data source.\n\nThe program reads its settings from %1 (the folder "
                       "TAMVEX_CONFIG_DIR names, else the user's configuration folder); a --settings file elsewhere is "
                       "read only once copied there.")
            .arg(QDir::toNativeSeparators(Settings::defaultFile())));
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
                                          QStringLiteral("Settings file that receives the data source; adds the demo users."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption sourceName(QStringLiteral("source-name"), QStringLiteral("Data source name in the settings."),
                                        QStringLiteral("NAME"), QStringLiteral("NSEDATA"));
    const QCommandLineOption samples(QStringLiteral("samples"), QStringLiteral("Folder of the sample import files."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption usersOnly(QStringLiteral("users-only"),
                                       QStringLiteral("Only the demo users, on an existing data source."));
    const QCommandLineOption sinks(QStringLiteral("sinks"),
                                   QStringLiteral("Run the local SMTP (127.0.0.1:2525) and HTTP (127.0.0.1:8089) sinks."));
    const QCommandLineOption sinkSeconds(QStringLiteral("seconds"), QStringLiteral("How long the sinks run (0: until Ctrl-C)."),
                                         QStringLiteral("N"), QStringLiteral("0"));
    p.addOptions({sqlite, postgres, owner, clients, rows, seed, settingsFile, sourceName, usersOnly, samples, sinks, sinkSeconds});
    p.process(app);

    if (p.isSet(sinks)) return runDemoSinks(out, p.value(sinkSeconds).toInt());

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

    if (p.isSet(settingsFile) && QFileInfo(p.value(settingsFile)).absoluteFilePath() != QFileInfo(Settings::defaultFile()).absoluteFilePath())
        out(QStringLiteral("Note: the program reads %1, not %2: copy the data source entry there "
                           "(or set TAMVEX_CONFIG_DIR) on each workstation.")
                .arg(QDir::toNativeSeparators(Settings::defaultFile()), QDir::toNativeSeparators(p.value(settingsFile))));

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
        const QString samplesFolder =
            p.isSet(samples)        ? QDir(p.value(samples)).absolutePath()
            : p.isSet(sqlite)       ? QDir(ci.folder).filePath(QStringLiteral("samples"))
            : p.isSet(settingsFile) ? kit::importSamplesFolder(Settings(p.value(settingsFile)), p.value(sourceName))
                                    : kit::importSamplesFolder(Settings(), p.value(sourceName));
        const DemoFirmSummary firm = createDemoFirm(*db, ci, o, samplesFolder);
        const DemoSummary& s = firm.data;
        const double secs = std::max(clock.elapsed(), qint64(1)) / 1000.0;
        const qint64 total = s.accounts + s.ledgerRows + s.dematRows + s.settlements + s.rates + s.margins + s.bills;
        out(QStringLiteral("Done in %1 s: %2 accounts (%3 clients), %4 ledger rows, %5 securities ledger rows,"
                           " %6 settlements, %7 rates, %8 margins, %9 bills; %10 rows/s of data")
                .arg(secs, 0, 'f', 1)
                .arg(s.accounts)
                .arg(s.clients)
                .arg(s.ledgerRows)
                .arg(s.dematRows)
                .arg(s.settlements)
                .arg(s.rates)
                .arg(s.margins)
                .arg(s.bills)
                .arg(qint64(double(total) / std::max(firm.dataSeconds, 0.001))));
        const QString dmy = QStringLiteral("dd-MM-yyyy");
        out(QStringLiteral("The data ends on %1; client balances of %2 Fridays").arg(s.lastDay.toString(dmy)).arg(firm.fridays));
        if (firm.supervision.statements > 0)
            out(QStringLiteral("%1 supervision statements: the Fridays before %2, every day from %2 to today")
                    .arg(firm.supervision.statements)
                    .arg(firm.supervision.firstDay.toString(dmy)));
        if (s.commodityBackOffice)
            out(QStringLiteral("Commodity back office %1 (log in with the mode Com and the owner %1): %2 supervision statements")
                    .arg(demoCommodityOwner())
                    .arg(firm.commodity.statements));
        out(QStringLiteral("%1 sample import files written to %2; %3 of them imported for %4")
                .arg(firm.samples.size())
                .arg(QDir::toNativeSeparators(samplesFolder))
                .arg(firm.samplesImported)
                .arg(QDate::currentDate().toString(dmy)));
        out(QStringLiteral("%1 clearing margin files written there; %2 of them imported (Margin File Import)")
                .arg(firm.marginSamples.size())
                .arg(firm.marginSamplesImported));
        if (p.isSet(settingsFile)) return finish();
    } catch (const DbError& e) {
        out(QStringLiteral("Error: %1").arg(e.text()));
        if (e.text().contains(QLatin1String("extension \"orafce\"")))
            out(QStringLiteral("A superuser runs CREATE EXTENSION orafce; once in that database (the package "
                               "postgresql-<version>-orafce installed on the server), then run tamvex-demo again."));
        return 1;
    } catch (const TextFileError& e) {
        out(QStringLiteral("Error: %1").arg(e.text()));
        return 1;
    }
    return 0;
}
