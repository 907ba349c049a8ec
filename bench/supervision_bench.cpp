// bench_supervision: times the per-date client balance builders for one date and prints
// each as a ratio to one hand-written statement that sums the money ledger by client and
// exchange up to that date, measured in the same run.
//
//   bench_supervision (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                     [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//                     [--repeat 3] [--max-ratio R]
//
// --sqlite / --postgres name a data source that is kept: the demo data (as tamvex-demo
// makes it) is created there when its client master is empty. --engine makes a throwaway
// data source (PostgreSQL: a new database on the server that TAMVEX_PG names). With
// --max-ratio the exit status is 1 when a builder takes longer than that many times the
// statement.
#include <clocale>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/DemoData.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/PostgresSetup.h"
#include "platform/ui/ScriptedUi.h"
#include "supervision/BalanceOptions.h"
#include "supervision/DrcrCom.h"
#include "supervision/Drcrcode.h"
#include "supervision/DrcrcodeMargin.h"
#include "supervision/DrcrcodeReal.h"
#include "supervision/TableCreate.h"

using namespace tamvex;

namespace {

void out(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

// A throwaway PostgreSQL database, dropped at the end.
struct ScratchDatabase {
    ConnectInfo server;
    QString name;
    ~ScratchDatabase()
    {
        if (name.isEmpty()) return;
        try {
            Db::open(server)->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        } catch (const DbError&) {
        }
    }
};

double seconds(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Qt takes the workstation's locale into the C library; numbers in SQL functions and files use ".".
    std::setlocale(LC_NUMERIC, "C");
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Times the client balance builders against one summing statement."));
    p.addHelpOption();
    const QCommandLineOption sqlite(QStringLiteral("sqlite"), QStringLiteral("SQLite data source folder (kept)."), QStringLiteral("DIR"));
    const QCommandLineOption postgres(QStringLiteral("postgres"), QStringLiteral("PostgreSQL database (kept)."), QStringLiteral("KEYWORDS"));
    const QCommandLineOption engine(QStringLiteral("engine"), QStringLiteral("Throwaway data source: sqlite or postgres."),
                                    QStringLiteral("ENGINE"));
    const QCommandLineOption clients(QStringLiteral("clients"), QStringLiteral("Clients of new demo data."), QStringLiteral("N"),
                                     QStringLiteral("200000"));
    const QCommandLineOption rows(QStringLiteral("ledger-rows"), QStringLiteral("Ledger rows of new demo data."),
                                  QStringLiteral("M"), QStringLiteral("20000000"));
    const QCommandLineOption date(QStringLiteral("date"), QStringLiteral("As-on date (default: the last ledger date)."),
                                  QStringLiteral("yyyy-MM-dd"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Runs of each builder; the median counts."),
                                    QStringLiteral("K"), QStringLiteral("3"));
    const QCommandLineOption maxRatio(QStringLiteral("max-ratio"), QStringLiteral("Fail when a builder exceeds this ratio."),
                                      QStringLiteral("R"));
    p.addOptions({sqlite, postgres, engine, clients, rows, date, repeat, maxRatio});
    p.process(app);

    if (int(p.isSet(sqlite)) + int(p.isSet(postgres)) + int(p.isSet(engine)) != 1) {
        out(QStringLiteral("Give exactly one of --sqlite DIR, --postgres KEYWORDS or --engine sqlite|postgres."));
        return 2;
    }

    ConnectInfo ci;
    QTemporaryDir tempDir;
    ScratchDatabase scratch;
    const QString engineName = p.value(engine).toLower();
    if (p.isSet(sqlite) || engineName == QLatin1String("sqlite")) {
        ci.engine = Engine::Sqlite;
        ci.folder = p.isSet(sqlite) ? QDir(p.value(sqlite)).absolutePath() : tempDir.path();
        QDir().mkpath(ci.folder);
    } else if (p.isSet(postgres)) {
        ci = postgresConnectInfo(p.value(postgres));
    } else if (engineName == QLatin1String("postgres")) {
        const QByteArray server = qgetenv("TAMVEX_PG");
        if (server.isEmpty()) {
            out(QStringLiteral("--engine postgres needs TAMVEX_PG (libpq keywords of a server)."));
            return 2;
        }
        scratch.server = postgresConnectInfo(QString::fromLocal8Bit(server));
        scratch.name = QStringLiteral("tamvex_bench_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        try {
            Db::open(scratch.server)->exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'"
                                                          " TEMPLATE template0").arg(scratch.name));
        } catch (const DbError& e) {
            scratch.name.clear();
            out(QStringLiteral("Error: %1").arg(e.text()));
            return 1;
        }
        ci = scratch.server;
        ci.database = scratch.name;
    } else {
        out(QStringLiteral("--engine takes sqlite or postgres."));
        return 2;
    }

    try {
        auto db = Db::open(ci);
        if (ci.engine == Engine::Postgres) installPostgresFunctions(*db);
        const bool filled = Catalog(*db).tableExists(QStringLiteral("SYSADM"), QStringLiteral("PARTYMST")) &&
                            db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong() > 0;
        if (!filled) {
            DemoOptions o;
            o.clients = p.value(clients).toInt();
            o.ledgerRows = p.value(rows).toLongLong();
            out(QStringLiteral("Creating demo data: %1 clients, %2 ledger rows").arg(o.clients).arg(o.ledgerRows));
            const double s = seconds([&] { createDemoData(*db, o); });
            out(QStringLiteral("  done in %1 s").arg(s, 0, 'f', 1));
        }

        QTemporaryDir settingsDir;
        Settings settings(settingsDir.filePath(QStringLiteral("tamvex.ini")));
        ScriptedUi ui;
        Session session(ui, settings);
        session.con1 = Db::open(ci);
        session.gDbMode = QStringLiteral("CAP");
        session.gCompanyName = db->scalar(QStringLiteral("SELECT COMPANY FROM SYSADM.PARA")).toString();
        session.gInclClosed = QStringLiteral("N");
        session.gIgnCustCode = QStringLiteral("Y");
        session.gMgnFin = QStringLiteral("Y");
        session.gInclCom = QStringLiteral("N");
        TABLECREATE(session);

        BalanceOptions options;
        options.asOnDate = p.isSet(date) ? QDate::fromString(p.value(date), Qt::ISODate)
                                         : db->first(QStringLiteral("SELECT MAX(WDATE) FROM SYSADM.PARTYTRN"))->date(0);
        options.proClient = QStringLiteral("C000001,C000002");
        options.ignDisCode = QStringLiteral("Y");
        const qint64 ledger = db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYTRN")).toLongLong();
        const qint64 accounts = db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong();
        out(QStringLiteral("%1: %2 accounts, %3 ledger rows, as on %4")
                .arg(tamvex::engineName(ci.engine))
                .arg(accounts)
                .arg(ledger)
                .arg(options.asOnDate.toString(Qt::ISODate)));

        // The yardstick: the ledger summed by client and exchange up to the date, read in
        // stored order as the builders read it (SQLite would otherwise walk an index).
        Db& con = session.db();
        const QString sum = QStringLiteral("SELECT PARTY_CD, EXCHANGE, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) AS BAL"
                                           " FROM SYSADM.PARTYTRN%1 WHERE WDATE <= :D GROUP BY PARTY_CD, EXCHANGE")
                                .arg(dialect::fullScan(con.engine()));
        auto statement = [&] {
            Result r = con.query(sum, {{QStringLiteral("D"), options.asOnDate}});
            qint64 n = 0;
            while (r.next()) ++n;
            return n;
        };
        statement();  // warm the cache

        const std::vector<std::pair<const char*, std::function<void()>>> builders = {
            {"DRCRCODE", [&] { DRCRCODE(session, options); }},
            {"DRCRCODE_REAL", [&] { DRCRCODE_REAL(session, options); }},
            {"DRCRCODE_MARGIN", [&] { DRCRCODE_MARGIN(session, options); }},
            {"DRCRCODE_REAL_MARGIN", [&] { DRCRCODE_REAL_MARGIN(session, options); }},
            {"DRCR_COM", [&] { DRCR_COM(session, options); }},
        };
        const int runs = std::max(1, p.value(repeat).toInt());
        const double limit = p.isSet(maxRatio) ? p.value(maxRatio).toDouble() : 0;
        bool over = false;
        out(QStringLiteral("%1 %2 %3 %4").arg(QStringLiteral("builder"), -22).arg(QStringLiteral("seconds"), 9)
                .arg(QStringLiteral("statement"), 10).arg(QStringLiteral("ratio"), 7));
        for (const auto& [name, run] : builders) {
            std::vector<double> own, base;
            for (int i = 0; i < runs; ++i) {
                base.push_back(seconds([&] { statement(); }));
                own.push_back(seconds(run));
            }
            const double ratio = median(own) / std::max(median(base), 1e-6);
            if (limit > 0 && ratio > limit) over = true;
            out(QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(name), -22).arg(median(own), 9, 'f', 3)
                    .arg(median(base), 10, 'f', 3).arg(ratio, 7, 'f', 2));
        }
        if (over) {
            out(QStringLiteral("A builder took more than %1 times the statement.").arg(limit));
            return 1;
        }
    } catch (const DbError& e) {
        out(QStringLiteral("Error: %1").arg(e.text()));
        return 1;
    }
    return 0;
}
