// What the benchmarks share: the data source options (a kept SQLite folder or PostgreSQL
// database, or a throwaway one), the demo data made there when it is empty, timing and
// output.
//
//   (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//   [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd] [--repeat 3]
//   [--max-ratio R]
//
// --engine postgres makes a new database on the server that TAMVEX_PG names and drops it
// at the end.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "core/Session.h"
#include "core/Settings.h"
#include "platform/db/Db.h"
#include "platform/ui/ScriptedUi.h"

namespace tamvex::bench {

void out(const QString& line);
double seconds(const std::function<void()>& work);
double median(std::vector<double> v);

// The options every benchmark takes.
struct CommonOptions {
    QCommandLineOption sqlite{QStringLiteral("sqlite"), QStringLiteral("SQLite data source folder (kept)."), QStringLiteral("DIR")};
    QCommandLineOption postgres{QStringLiteral("postgres"), QStringLiteral("PostgreSQL database (kept)."), QStringLiteral("KEYWORDS")};
    QCommandLineOption engine{QStringLiteral("engine"), QStringLiteral("Throwaway data source: sqlite or postgres."),
                              QStringLiteral("ENGINE")};
    QCommandLineOption clients{QStringLiteral("clients"), QStringLiteral("Clients of new demo data."), QStringLiteral("N"),
                               QStringLiteral("200000")};
    QCommandLineOption rows{QStringLiteral("ledger-rows"), QStringLiteral("Ledger rows of new demo data."), QStringLiteral("M"),
                            QStringLiteral("20000000")};
    QCommandLineOption repeat{QStringLiteral("repeat"), QStringLiteral("Runs of each measurement; the median counts."),
                              QStringLiteral("K"), QStringLiteral("3")};
    QCommandLineOption maxRatio{QStringLiteral("max-ratio"), QStringLiteral("Fail when a ratio exceeds this."), QStringLiteral("R")};
    QCommandLineOption date{QStringLiteral("date"), QStringLiteral("As-on date (default: the last ledger date)."),
                            QStringLiteral("yyyy-MM-dd")};

    void addTo(QCommandLineParser& p) const { p.addOptions({sqlite, postgres, engine, clients, rows, repeat, maxRatio, date}); }
    QDate asOn(const QCommandLineParser& p, Db& db) const;
    int runs(const QCommandLineParser& p) const;
    double limit(const QCommandLineParser& p) const;  // 0: none
};

// The data source of a run, with the demo data in it. Throws DbError; `usage` is set when
// the options are wrong.
class BenchSource {
public:
    BenchSource(const QCommandLineParser& p, const CommonOptions& o);
    ~BenchSource();
    BenchSource(const BenchSource&) = delete;
    BenchSource& operator=(const BenchSource&) = delete;

    bool ok() const { return usage_.isEmpty(); }
    const QString& usage() const { return usage_; }
    const ConnectInfo& info() const { return info_; }
    std::unique_ptr<Db> connect() const;

private:
    void fill(const QCommandLineParser& p, const CommonOptions& o);
    void dropScratch();

    ConnectInfo info_;
    QTemporaryDir tempDir_;
    ConnectInfo server_;
    QString scratch_;  // throwaway PostgreSQL database
    QString usage_;
};

// A session on the data source as the balance builders run in the demo firm: capital
// market, the company of PARA, closed and custodial clients left out, MGN accounts folded.
struct BenchSession {
    explicit BenchSession(const BenchSource& source);

    QTemporaryDir dir;
    Settings settings{dir.filePath(QStringLiteral("tamvex.ini"))};
    ScriptedUi ui;
    Session session{ui, settings};
};

// A benchmark's main: parses the common options and `more`, opens the data source and a
// BenchSession, and returns what `body` returns; 2 on wrong options, 1 on a DbError.
using BenchBody = std::function<int(const QCommandLineParser&, const CommonOptions&, Session&)>;
int runBench(int argc, char** argv, const QString& description, const QList<QCommandLineOption>& more, const BenchBody& body);

}  // namespace tamvex::bench
