// What the benchmarks share: the data source they run on (a kept SQLite folder or
// PostgreSQL database, or a throwaway one), the demo data made there when it is empty, and
// timing helpers.
#pragma once

#include <QCommandLineOption>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "platform/db/Db.h"

class QCommandLineParser;

namespace tamvex::bench {

void out(const QString& line);
double seconds(const std::function<void()>& work);
double median(std::vector<double> v);

// --sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres, --clients N, --ledger-rows M.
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
    void addTo(QCommandLineParser& parser) const;
};

// The data source of a run: a throwaway one is removed at the end.
class BenchDataSource {
public:
    ~BenchDataSource();
    // Opens what the options name, with the demo data (made when the client master is
    // empty); false, after saying why, when that cannot be done. Returns the exit status to
    // use in `status`.
    bool open(const QCommandLineParser& parser, const DataSourceOptions& options, int& status);
    const ConnectInfo& info() const { return info_; }

private:
    ConnectInfo info_;
    QTemporaryDir temp_;
    ConnectInfo server_;
    QString scratch_;  // the throwaway PostgreSQL database
};

}  // namespace tamvex::bench
