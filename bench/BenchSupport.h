// What the benchmarks share: output, timing, and the data source a run works on.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <sys/resource.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/db/Db.h"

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

// CPU seconds (user and system) this process has used so far: what a run costs the
// workstation, beside what it waits for the server.
inline double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The resident peak of the process in MB; resetPeak() starts a new peak (Linux).
inline double peakMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}
inline void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Reads a result to its end; the rows read.
inline qint64 readRows(Result r)
{
    qint64 n = 0;
    while (r.next()) ++n;
    return n;
}

// A small deterministic generator of amounts.
struct BenchNumbers {
    quint64 state = 88172645463325252ull;
    quint64 next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    double rupees(int maxRupees) { return double(next() % (quint64(maxRupees) * 100)) / 100.0; }
    bool chance(int percent) { return int(next() % 100) < percent; }
};

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// `runs` times: `run`, then (untimed) `between`, then `yardstick`, then (untimed) `after`,
// which undoes what the yardstick wrote so that its clean-up is not counted as its work;
// prints the medians as "<what>: <run> s against <yardstick> s, ratio <r> (target
// <target>)". False when the ratio is above the target.
inline bool compareToYardstick(const char* what, double target, int runs, const std::function<void()>& run,
                               const std::function<void()>& between, const std::function<void()>& yardstick,
                               const std::function<void()>& after = {})
{
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(seconds(run));
        between();
        b.push_back(seconds(yardstick));
        if (after) after();
    }
    const double ra = median(a), rb = median(b);
    out(QStringLiteral("%1: %2 s against %3 s, ratio %4 (target %5)")
            .arg(QLatin1String(what))
            .arg(ra, 0, 'f', 3)
            .arg(rb, 0, 'f', 3)
            .arg(ra / std::max(rb, 1e-6), 0, 'f', 2)
            .arg(target));
    return ra <= target * rb;
}

// Runs `work` when it goes, even when the bench fails on the way; an error of its own is
// swallowed (a destructor throws nothing), so the bench's own error stands.
struct AtEnd {
    std::function<void()> work;
    explicit AtEnd(std::function<void()> w) : work(std::move(w)) {}
    AtEnd(const AtEnd&) = delete;
    AtEnd& operator=(const AtEnd&) = delete;
    ~AtEnd()
    {
        try {
            work();
        } catch (...) {
        }
    }
};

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

// The options that choose a data source: --sqlite DIR and --postgres KEYWORDS name one that
// is kept; --engine sqlite|postgres makes a throwaway one (PostgreSQL: a new database on
// the server that TAMVEX_PG names).
struct SourceOptions {
    QCommandLineOption sqlite{QStringLiteral("sqlite"), QStringLiteral("SQLite data source folder (kept)."), QStringLiteral("DIR")};
    QCommandLineOption postgres{QStringLiteral("postgres"), QStringLiteral("PostgreSQL database (kept)."),
                                QStringLiteral("KEYWORDS")};
    QCommandLineOption engine{QStringLiteral("engine"), QStringLiteral("Throwaway data source: sqlite or postgres."),
                              QStringLiteral("ENGINE")};
    void addTo(QCommandLineParser& p) const { p.addOptions({sqlite, postgres, engine}); }
};

// The data source the options choose; false (after saying why) when they choose none.
inline bool chooseSource(const QCommandLineParser& p, const SourceOptions& o, ConnectInfo& ci, QTemporaryDir& tempDir,
                         ScratchDatabase& scratch)
{
    if (int(p.isSet(o.sqlite)) + int(p.isSet(o.postgres)) + int(p.isSet(o.engine)) != 1) {
        out(QStringLiteral("Give exactly one of --sqlite DIR, --postgres KEYWORDS or --engine sqlite|postgres."));
        return false;
    }
    const QString engineName = p.value(o.engine).toLower();
    if (p.isSet(o.sqlite) || engineName == QLatin1String("sqlite")) {
        ci.engine = Engine::Sqlite;
        ci.folder = p.isSet(o.sqlite) ? QDir(p.value(o.sqlite)).absolutePath() : tempDir.path();
        QDir().mkpath(ci.folder);
        return true;
    }
    if (p.isSet(o.postgres)) {
        ci = postgresConnectInfo(p.value(o.postgres));
        return true;
    }
    if (engineName != QLatin1String("postgres")) {
        out(QStringLiteral("--engine takes sqlite or postgres."));
        return false;
    }
    const QByteArray server = qgetenv("TAMVEX_PG");
    if (server.isEmpty()) {
        out(QStringLiteral("--engine postgres needs TAMVEX_PG (libpq keywords of a server)."));
        return false;
    }
    scratch.server = postgresConnectInfo(QString::fromLocal8Bit(server));
    scratch.name = QStringLiteral("tamvex_bench_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    try {
        Db::open(scratch.server)
            ->exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0").arg(scratch.name));
    } catch (const DbError& e) {
        scratch.name.clear();
        out(QStringLiteral("Error: %1").arg(e.text()));
        return false;
    }
    ci = scratch.server;
    ci.database = scratch.name;
    return true;
}

}  // namespace tamvex::bench
