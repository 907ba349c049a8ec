// What the benchmarks that run on the demo firm share: the size of the demo data made when
// the data source holds none, the as-on date, and a session as the balance builders run
// there.
#pragma once

#include <QCoreApplication>
#include <clocale>
#include <exception>

#include "BenchSupport.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "demo/DemoFirm.h"
#include "platform/db/Catalog.h"
#include "platform/db/CountingDb.h"
#include "platform/db/PostgresSetup.h"
#include "platform/ui/ScriptedUi.h"

namespace tamvex::bench {

struct DemoSizeOptions {
    QCommandLineOption clients{QStringLiteral("clients"), QStringLiteral("Clients of new demo data."), QStringLiteral("N"),
                               QStringLiteral("200000")};
    QCommandLineOption rows{QStringLiteral("ledger-rows"), QStringLiteral("Ledger rows of new demo data."), QStringLiteral("M"),
                            QStringLiteral("20000000")};
    QCommandLineOption date{QStringLiteral("date"), QStringLiteral("As-on date (default: the last ledger date)."),
                            QStringLiteral("yyyy-MM-dd")};
    void addTo(QCommandLineParser& p) const { p.addOptions({clients, rows, date}); }
};

// A connection to the data source, with the demo data made there when its client master
// is empty.
inline std::unique_ptr<Db> openDemo(const ConnectInfo& ci, const QCommandLineParser& p, const DemoSizeOptions& o)
{
    auto db = Db::open(ci);
    if (ci.engine == Engine::Postgres) installPostgresFunctions(*db);
    const bool filled = Catalog(*db).tableExists(QStringLiteral("SYSADM"), QStringLiteral("PARTYMST")) &&
                        db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong() > 0;
    if (!filled) {
        DemoOptions demo;
        demo.clients = p.value(o.clients).toInt();
        demo.ledgerRows = p.value(o.rows).toLongLong();
        demo.progress = [](const QString& line) { out(QStringLiteral("  ") + line); };
        out(QStringLiteral("Creating demo data: %1 clients, %2 ledger rows").arg(demo.clients).arg(demo.ledgerRows));
        const double s = seconds([&] {
            createDemoData(*db, demo);
            gatherDemoStatistics(*db);
        });
        out(QStringLiteral("  done in %1 s").arg(s, 0, 'f', 1));
    } else {
        // A kept data source made by an older build gets the back office's newer columns.
        createBackOfficeSchema(*db, QStringLiteral("SYSADM"));
    }
    return db;
}

// --date, or the last ledger date.
inline QDate demoAsOn(Db& db, const QCommandLineParser& p, const DemoSizeOptions& o)
{
    if (p.isSet(o.date)) return QDate::fromString(p.value(o.date), Qt::ISODate);
    return db.first(QStringLiteral("SELECT MAX(WDATE) FROM SYSADM.PARTYTRN"))->date(0);
}

// The connection as it is, or, with TAMVEX_BENCH_SLOW=S in the environment, one that prints
// every statement taking more than S seconds with its time.
inline std::unique_ptr<Db> watchSlowStatements(std::unique_ptr<Db> db)
{
    const double slow = qEnvironmentVariable("TAMVEX_BENCH_SLOW").toDouble();
    if (slow <= 0) return db;
    auto counting = std::make_unique<CountingDb>(std::move(db));
    counting->watchExec = [slow](const QString& sql, const Binds&, const std::function<qint64()>& run) {
        qint64 n = 0;
        const double s = seconds([&] { n = run(); });
        if (s > slow) out(QStringLiteral("  %1 s, %2 rows: %3").arg(s, 0, 'f', 3).arg(n).arg(qEnvironmentVariableIsSet("SW_FULL") ? sql : sql.left(600)));
        return n;
    };
    return counting;
}

// A session on the data source: capital market, the company of PARA, closed and custodial
// clients left out, MGN accounts folded in; slow statements printed as watchSlowStatements says.
struct DemoSession {
    explicit DemoSession(const ConnectInfo& ci)
    {
        session.con1 = watchSlowStatements(Db::open(ci));
        session.gDbMode = QStringLiteral("CAP");
        session.gCompanyName = session.db().scalar(QStringLiteral("SELECT COMPANY FROM SYSADM.PARA")).toString();
        session.gInclClosed = QStringLiteral("N");
        session.gIgnCustCode = QStringLiteral("Y");
        session.gMgnFin = QStringLiteral("Y");
        session.gInclCom = QStringLiteral("N");
    }
    QTemporaryDir dir;
    Settings settings{dir.filePath(QStringLiteral("tamvex.ini"))};
    ScriptedUi ui;
    Session session{ui, settings};
};

// The options of a benchmark on the demo firm besides its own.
struct DemoBenchOptions {
    SourceOptions source;
    DemoSizeOptions demo;
    QCommandLineOption repeat{QStringLiteral("repeat"), QStringLiteral("Runs of each measurement; the median counts."),
                              QStringLiteral("K"), QStringLiteral("3")};
    QCommandLineOption maxRatio{QStringLiteral("max-ratio"), QStringLiteral("Fail when a ratio exceeds this."), QStringLiteral("R")};

    int runs(const QCommandLineParser& p) const { return std::max(1, p.value(repeat).toInt()); }
    double limit(const QCommandLineParser& p) const { return p.isSet(maxRatio) ? p.value(maxRatio).toDouble() : 0; }
};

// A benchmark's main: parses the options and `more`, chooses the data source and runs
// `body` on it; 2 when the options choose none, 1 on a DbError. `App` is QApplication for a
// benchmark that fills widgets.
using DemoBenchBody = std::function<int(const QCommandLineParser&, const DemoBenchOptions&, const ConnectInfo&)>;
template <class App = QCoreApplication>
int runDemoBench(int argc, char** argv, const QString& description, const QList<QCommandLineOption>& more,
                 const DemoBenchBody& body)
{
    App app(argc, argv);
    // Qt takes the workstation's locale into the C library; numbers in SQL functions and files use ".".
    std::setlocale(LC_NUMERIC, "C");
    QCommandLineParser p;
    p.setApplicationDescription(description);
    p.addHelpOption();
    const DemoBenchOptions o;
    o.source.addTo(p);
    o.demo.addTo(p);
    p.addOptions({o.repeat, o.maxRatio});
    p.addOptions(more);
    p.process(app);

    ConnectInfo ci;
    QTemporaryDir tempDir;
    ScratchDatabase scratch;
    if (!chooseSource(p, o.source, ci, tempDir, scratch)) return 2;
    try {
        return body(p, o, ci);
    } catch (const DbError& e) {
        out(QStringLiteral("Error: %1").arg(e.text()));
        return 1;
    } catch (const std::exception& e) {
        // A refusal of the run (a number past its format, a file it cannot write): the
        // benchmark fails with its text, and its scratch database goes.
        out(QStringLiteral("Error: %1").arg(QString::fromStdString(e.what())));
        return 1;
    }
}

}  // namespace tamvex::bench
