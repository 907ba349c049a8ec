#include "BenchSupport.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QUuid>
#include <algorithm>
#include <cstdio>

#include "core/DemoData.h"
#include "platform/db/Catalog.h"
#include "platform/db/PostgresSetup.h"

namespace tamvex::bench {

void out(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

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

void DataSourceOptions::addTo(QCommandLineParser& parser) const { parser.addOptions({sqlite, postgres, engine, clients, rows}); }

BenchDataSource::~BenchDataSource()
{
    if (scratch_.isEmpty()) return;
    try {
        Db::open(server_)->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(scratch_));
    } catch (const DbError&) {
    }
}

bool BenchDataSource::open(const QCommandLineParser& p, const DataSourceOptions& o, int& status)
{
    status = 2;
    if (int(p.isSet(o.sqlite)) + int(p.isSet(o.postgres)) + int(p.isSet(o.engine)) != 1) {
        out(QStringLiteral("Give exactly one of --sqlite DIR, --postgres KEYWORDS or --engine sqlite|postgres."));
        return false;
    }
    const QString engineName = p.value(o.engine).toLower();
    if (p.isSet(o.sqlite) || engineName == QLatin1String("sqlite")) {
        info_.engine = Engine::Sqlite;
        info_.folder = p.isSet(o.sqlite) ? QDir(p.value(o.sqlite)).absolutePath() : temp_.path();
        QDir().mkpath(info_.folder);
    } else if (p.isSet(o.postgres)) {
        info_ = postgresConnectInfo(p.value(o.postgres));
    } else if (engineName == QLatin1String("postgres")) {
        const QByteArray server = qgetenv("TAMVEX_PG");
        if (server.isEmpty()) {
            out(QStringLiteral("--engine postgres needs TAMVEX_PG (libpq keywords of a server)."));
            return false;
        }
        server_ = postgresConnectInfo(QString::fromLocal8Bit(server));
        const QString name = QStringLiteral("tamvex_bench_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        try {
            Db::open(server_)->exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'"
                                                   " TEMPLATE template0").arg(name));
        } catch (const DbError& e) {
            out(QStringLiteral("Error: %1").arg(e.text()));
            status = 1;
            return false;
        }
        scratch_ = name;
        info_ = server_;
        info_.database = name;
    } else {
        out(QStringLiteral("--engine takes sqlite or postgres."));
        return false;
    }

    status = 1;
    try {
        auto db = Db::open(info_);
        if (info_.engine == Engine::Postgres) installPostgresFunctions(*db);
        const bool filled = Catalog(*db).tableExists(QStringLiteral("SYSADM"), QStringLiteral("PARTYMST")) &&
                            db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong() > 0;
        if (!filled) {
            DemoOptions d;
            d.clients = p.value(o.clients).toInt();
            d.ledgerRows = p.value(o.rows).toLongLong();
            out(QStringLiteral("Creating demo data: %1 clients, %2 ledger rows").arg(d.clients).arg(d.ledgerRows));
            const double s = seconds([&] { createDemoData(*db, d); });
            out(QStringLiteral("  done in %1 s").arg(s, 0, 'f', 1));
        }
    } catch (const DbError& e) {
        out(QStringLiteral("Error: %1").arg(e.text()));
        return false;
    }
    status = 0;
    return true;
}

}  // namespace tamvex::bench
