// What the benchmarks share: the data source options (--sqlite DIR, --postgres KEYWORDS or
// --engine sqlite|postgres for a throwaway one), the demo data of a chosen size, timing and
// the table of ratios against a hand-written statement.
#pragma once

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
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

// The data source options of a benchmark and what they open.
class BenchSource {
public:
    BenchSource()
        : sqlite_(QStringLiteral("sqlite"), QStringLiteral("SQLite data source folder (kept)."), QStringLiteral("DIR")),
          postgres_(QStringLiteral("postgres"), QStringLiteral("PostgreSQL database (kept)."), QStringLiteral("KEYWORDS")),
          engine_(QStringLiteral("engine"), QStringLiteral("Throwaway data source: sqlite or postgres."), QStringLiteral("ENGINE")),
          clients_(QStringLiteral("clients"), QStringLiteral("Clients of new demo data."), QStringLiteral("N"), QStringLiteral("200000")),
          rows_(QStringLiteral("ledger-rows"), QStringLiteral("Ledger rows of new demo data."), QStringLiteral("M"),
                QStringLiteral("20000000"))
    {
    }
    void addOptions(QCommandLineParser& p) { p.addOptions({sqlite_, postgres_, engine_, clients_, rows_}); }

    // The connection of the data source the options name; nullptr after a message.
    ConnectInfo* open(const QCommandLineParser& p)
    {
        if (int(p.isSet(sqlite_)) + int(p.isSet(postgres_)) + int(p.isSet(engine_)) != 1) {
            out(QStringLiteral("Give exactly one of --sqlite DIR, --postgres KEYWORDS or --engine sqlite|postgres."));
            return nullptr;
        }
        const QString engineName = p.value(engine_).toLower();
        if (p.isSet(sqlite_) || engineName == QLatin1String("sqlite")) {
            ci_.engine = Engine::Sqlite;
            ci_.folder = p.isSet(sqlite_) ? QDir(p.value(sqlite_)).absolutePath() : tempDir_.path();
            QDir().mkpath(ci_.folder);
        } else if (p.isSet(postgres_)) {
            ci_ = postgresConnectInfo(p.value(postgres_));
        } else if (engineName == QLatin1String("postgres")) {
            const QByteArray server = qgetenv("TAMVEX_PG");
            if (server.isEmpty()) {
                out(QStringLiteral("--engine postgres needs TAMVEX_PG (libpq keywords of a server)."));
                return nullptr;
            }
            scratch_.server = postgresConnectInfo(QString::fromLocal8Bit(server));
            scratch_.name = QStringLiteral("tamvex_bench_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
            try {
                Db::open(scratch_.server)
                    ->exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0")
                               .arg(scratch_.name));
            } catch (const DbError& e) {
                scratch_.name.clear();
                out(QStringLiteral("Error: %1").arg(e.text()));
                return nullptr;
            }
            ci_ = scratch_.server;
            ci_.database = scratch_.name;
        } else {
            out(QStringLiteral("--engine takes sqlite or postgres."));
            return nullptr;
        }
        return &ci_;
    }

    // Creates the demo data of the options' size when the owner's client master is empty.
    void ensureDemoData(Db& db, const QCommandLineParser& p) const
    {
        if (ci_.engine == Engine::Postgres) installPostgresFunctions(db);
        const bool filled = Catalog(db).tableExists(QStringLiteral("SYSADM"), QStringLiteral("PARTYMST")) &&
                            db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong() > 0;
        if (filled) return;
        DemoOptions o;
        o.clients = p.value(clients_).toInt();
        o.ledgerRows = p.value(rows_).toLongLong();
        out(QStringLiteral("Creating demo data: %1 clients, %2 ledger rows").arg(o.clients).arg(o.ledgerRows));
        const double s = seconds([&] { createDemoData(db, o); });
        out(QStringLiteral("  done in %1 s").arg(s, 0, 'f', 1));
    }

private:
    QCommandLineOption sqlite_, postgres_, engine_, clients_, rows_;
    ConnectInfo ci_;
    QTemporaryDir tempDir_;
    ScratchDatabase scratch_;
};

// Rows of "name  seconds  statement  ratio"; over() when a ratio passed its limit.
class RatioTable {
public:
    explicit RatioTable(const QString& first = QStringLiteral("run")) { out(row(first, QStringLiteral("seconds"), QStringLiteral("statement"), QStringLiteral("ratio"))); }
    // Runs each `runs` times, alternating; the medians count.
    double add(const QString& name, const std::function<void()>& own, const std::function<void()>& base, int runs,
               double limit = 0)
    {
        std::vector<double> a, b;
        for (int i = 0; i < runs; ++i) {
            b.push_back(seconds(base));
            a.push_back(seconds(own));
        }
        const double ratio = median(a) / std::max(median(b), 1e-6);
        if (limit > 0 && ratio > limit) over_ = true;
        out(row(name, QString::number(median(a), 'f', 3), QString::number(median(b), 'f', 3), QString::number(ratio, 'f', 2)));
        return ratio;
    }
    bool over() const { return over_; }

private:
    static QString row(const QString& a, const QString& b, const QString& c, const QString& d)
    {
        return QStringLiteral("%1 %2 %3 %4").arg(a, -28).arg(b, 9).arg(c, 10).arg(d, 7);
    }
    bool over_ = false;
};

}  // namespace tamvex::bench
