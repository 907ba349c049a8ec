#include "BenchSupport.h"

#include <QCoreApplication>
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

int CommonOptions::runs(const QCommandLineParser& p) const { return std::max(1, p.value(repeat).toInt()); }

QDate CommonOptions::asOn(const QCommandLineParser& p, Db& db) const
{
    if (p.isSet(date)) return QDate::fromString(p.value(date), Qt::ISODate);
    return db.first(QStringLiteral("SELECT MAX(WDATE) FROM SYSADM.PARTYTRN"))->date(0);
}

double CommonOptions::limit(const QCommandLineParser& p) const { return p.isSet(maxRatio) ? p.value(maxRatio).toDouble() : 0; }

BenchSource::BenchSource(const QCommandLineParser& p, const CommonOptions& o)
{
    if (int(p.isSet(o.sqlite)) + int(p.isSet(o.postgres)) + int(p.isSet(o.engine)) != 1) {
        usage_ = QStringLiteral("Give exactly one of --sqlite DIR, --postgres KEYWORDS or --engine sqlite|postgres.");
        return;
    }
    const QString engineName = p.value(o.engine).toLower();
    if (p.isSet(o.sqlite) || engineName == QLatin1String("sqlite")) {
        info_.engine = Engine::Sqlite;
        info_.folder = p.isSet(o.sqlite) ? QDir(p.value(o.sqlite)).absolutePath() : tempDir_.path();
        QDir().mkpath(info_.folder);
    } else if (p.isSet(o.postgres)) {
        info_ = postgresConnectInfo(p.value(o.postgres));
    } else if (engineName == QLatin1String("postgres")) {
        const QByteArray server = qgetenv("TAMVEX_PG");
        if (server.isEmpty()) {
            usage_ = QStringLiteral("--engine postgres needs TAMVEX_PG (libpq keywords of a server).");
            return;
        }
        server_ = postgresConnectInfo(QString::fromLocal8Bit(server));
        const QString name = QStringLiteral("tamvex_bench_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        Db::open(server_)->exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'"
                                               " TEMPLATE template0").arg(name));
        scratch_ = name;
        info_ = server_;
        info_.database = name;
    } else {
        usage_ = QStringLiteral("--engine takes sqlite or postgres.");
        return;
    }

    try {
        fill(p, o);
    } catch (...) {
        dropScratch();
        throw;
    }
}

void BenchSource::fill(const QCommandLineParser& p, const CommonOptions& o)
{
    auto db = connect();
    if (info_.engine == Engine::Postgres) installPostgresFunctions(*db);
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
}

BenchSource::~BenchSource() { dropScratch(); }

void BenchSource::dropScratch()
{
    if (scratch_.isEmpty()) return;
    try {
        Db::open(server_)->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(scratch_));
    } catch (const DbError&) {
    }
    scratch_.clear();
}

std::unique_ptr<Db> BenchSource::connect() const { return Db::open(info_); }

BenchSession::BenchSession(const BenchSource& source)
{
    session.con1 = source.connect();
    session.gDbMode = QStringLiteral("CAP");
    session.gCompanyName = session.db().scalar(QStringLiteral("SELECT COMPANY FROM SYSADM.PARA")).toString();
    session.gInclClosed = QStringLiteral("N");
    session.gIgnCustCode = QStringLiteral("Y");
    session.gMgnFin = QStringLiteral("Y");
    session.gInclCom = QStringLiteral("N");
}

int runBench(int argc, char** argv, const QString& description, const QList<QCommandLineOption>& more, const BenchBody& body)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(description);
    p.addHelpOption();
    const CommonOptions common;
    common.addTo(p);
    p.addOptions(more);
    p.process(app);
    try {
        const BenchSource source(p, common);
        if (!source.ok()) {
            out(source.usage());
            return 2;
        }
        BenchSession bench(source);
        return body(p, common, bench.session);
    } catch (const DbError& e) {
        out(QStringLiteral("Error: %1").arg(e.text()));
        return 1;
    }
}

}  // namespace tamvex::bench
