// What the benchmarks share: printing, timing, and the data source they measure on.
//
// Every benchmark takes exactly one of --sqlite DIR, --postgres KEYWORDS (a data source
// that is kept) or --engine sqlite|postgres (a throwaway one; PostgreSQL: a new database
// on the server that TAMVEX_PG names, dropped at the end), and --clients / --ledger-rows
// for the demo data made when the data source's client master is empty.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/DemoData.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/PostgresSetup.h"

namespace tamvex::bench {

inline void out(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

inline double seconds(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e9;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct DataSourceOptions {
    QCommandLineOption sqlite{QStringLiteral("sqlite"), QStringLiteral("SQLite data source folder (kept)."), QStringLiteral("DIR")};
    QCommandLineOption postgres{QStringLiteral("postgres"), QStringLiteral("PostgreSQL database (kept)."),
                                QStringLiteral("KEYWORDS")};
    QCommandLineOption engine{QStringLiteral("engine"), QStringLiteral("Throwaway data source: sqlite or postgres."),
                              QStringLiteral("ENGINE")};
    QCommandLineOption clients{QStringLiteral("clients"), QStringLiteral("Clients of new demo data."), QStringLiteral("N"),
                               QStringLiteral("200000")};
    QCommandLineOption rows{QStringLiteral("ledger-rows"), QStringLiteral("Ledger rows of new demo data."), QStringLiteral("M"),
                            QStringLiteral("20000000")};

    void addTo(QCommandLineParser& p) const { p.addOptions({sqlite, postgres, engine, clients, rows}); }
};

// The data source that the options name, holding the demo data.
class BenchDataSource {
public:
    BenchDataSource() = default;
    BenchDataSource(const BenchDataSource&) = delete;
    BenchDataSource& operator=(const BenchDataSource&) = delete;
    ~BenchDataSource()
    {
        if (scratch_.isEmpty()) return;
        try {
            Db::open(server_)->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(scratch_));
        } catch (const DbError&) {
        }
    }

    const ConnectInfo& info() const { return ci_; }

    // Finds or makes the data source and fills it when it is empty. 0 when it is ready;
    // otherwise the exit status, after saying why.
    int open(const QCommandLineParser& p, const DataSourceOptions& o)
    {
        if (int(p.isSet(o.sqlite)) + int(p.isSet(o.postgres)) + int(p.isSet(o.engine)) != 1) {
            out(QStringLiteral("Give exactly one of --sqlite DIR, --postgres KEYWORDS or --engine sqlite|postgres."));
            return 2;
        }
        const QString engineName = p.value(o.engine).toLower();
        if (p.isSet(o.sqlite) || engineName == QLatin1String("sqlite")) {
            ci_.engine = Engine::Sqlite;
            ci_.folder = p.isSet(o.sqlite) ? QDir(p.value(o.sqlite)).absolutePath() : temp_.path();
            QDir().mkpath(ci_.folder);
        } else if (p.isSet(o.postgres)) {
            ci_ = postgresConnectInfo(p.value(o.postgres));
        } else if (engineName == QLatin1String("postgres")) {
            const QByteArray server = qgetenv("TAMVEX_PG");
            if (server.isEmpty()) {
                out(QStringLiteral("--engine postgres needs TAMVEX_PG (libpq keywords of a server)."));
                return 2;
            }
            server_ = postgresConnectInfo(QString::fromLocal8Bit(server));
            const QString name = QStringLiteral("tamvex_bench_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
            try {
                Db::open(server_)->exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'"
                                                       " TEMPLATE template0").arg(name));
            } catch (const DbError& e) {
                out(QStringLiteral("Error: %1").arg(e.text()));
                return 1;
            }
            scratch_ = name;
            ci_ = server_;
            ci_.database = name;
        } else {
            out(QStringLiteral("--engine takes sqlite or postgres."));
            return 2;
        }
        try {
            auto db = Db::open(ci_);
            if (ci_.engine == Engine::Postgres) installPostgresFunctions(*db);
            const bool filled = Catalog(*db).tableExists(QStringLiteral("SYSADM"), QStringLiteral("PARTYMST")) &&
                                db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong() > 0;
            if (!filled) {
                DemoOptions demo;
                demo.clients = p.value(o.clients).toInt();
                demo.ledgerRows = p.value(o.rows).toLongLong();
                out(QStringLiteral("Creating demo data: %1 clients, %2 ledger rows").arg(demo.clients).arg(demo.ledgerRows));
                const double s = seconds([&] { createDemoData(*db, demo); });
                out(QStringLiteral("  done in %1 s").arg(s, 0, 'f', 1));
            }
        } catch (const DbError& e) {
            out(QStringLiteral("Error: %1").arg(e.text()));
            return 1;
        }
        return 0;
    }

private:
    ConnectInfo ci_;
    QTemporaryDir temp_;
    ConnectInfo server_;  // the server of a throwaway PostgreSQL database
    QString scratch_;     // that database
};

}  // namespace tamvex::bench
