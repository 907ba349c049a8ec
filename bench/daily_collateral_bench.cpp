// bench_daily_collateral: times the daily collateral screen's Show and Export of one date's
// final rows, and the option MTM import, each against its yardstick, on a throwaway data
// source of the engine (PostgreSQL: a new database on the server that TAMVEX_PG names).
//
//   bench_daily_collateral --engine sqlite|postgres [--rows 600000] [--mtm-lines 100000] [--check]
//                          [--rows-out FILE]
//
// Show is compared with one hand-written statement that reads the date's rows and every
// value's text; the import with the bulk loader alone loading the same file into a copy of the
// import's table and index, the date's earlier rows deleted first, committed. Peak memory is
// the process's resident peak during Show. With --check the exit status is 1 when Show or
// Export takes more than 10 s, Show more than 1 GB, or the import more than twice the loader.
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>

#include "BenchSupport.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "core/shell/rights/MenuRights.h"
#include "daily_collateral/screens/CollateralImports.h"
#include "daily_collateral/screens/ReportScreen.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/BulkLoader.h"
#include "platform/db/Db.h"
#include "platform/db/PostgresSetup.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ScriptedUi.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::bench::peakMb;
using tamvex::bench::resetPeak;

namespace {

void say(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

double timed(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e9;
}

// A data source that lives as long as the run: a temporary folder, or a database made on
// the server that TAMVEX_PG names and dropped at the end.
class ThrowawaySource {
public:
    explicit ThrowawaySource(Engine engine)
    {
        info_.engine = engine;
        if (engine == Engine::Sqlite) {
            info_.folder = folder_.path();
            return;
        }
        const QByteArray server = qgetenv("TAMVEX_PG");
        if (server.isEmpty()) throw DbError(QStringLiteral("the PostgreSQL run needs TAMVEX_PG"));
        server_ = postgresConnectInfo(QString::fromLocal8Bit(server));
        const QString name = QStringLiteral("tamvex_dcbench_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        Db::open(server_)->exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0")
                                    .arg(name));
        dropName_ = name;
        info_ = server_;
        info_.database = name;
        installPostgresFunctions(*Db::open(info_));
    }
    ~ThrowawaySource()
    {
        if (dropName_.isEmpty()) return;
        try {
            Db::open(server_)->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(dropName_));
        } catch (const DbError&) {
        }
    }
    std::unique_ptr<Db> connect() const { return Db::open(info_); }

private:
    QTemporaryDir folder_;
    ConnectInfo info_, server_;
    QString dropName_;
};

// `rows` final rows of the report date and a tenth as many on each of two earlier dates.
void fillReport(Db& db, const QDate& day, qint64 rows)
{
    ensureTable(db, QStringLiteral("SYSADM"), kEnDailyReportFinal);
    QStringList cols{"WDATE", "CMPAN", "TMPAN", "UCC_CODE", "PAR_CODE", "PAR_NAME", "CLPAN", "ACTYPE", "EXCH"};
    for (int n = 10; n <= 65; ++n) cols << reportField(n);
    const char* exch[] = {"CM", "FO", "CD", "MCX"};
    Transaction tx(db);
    auto bulk = db.bulkInsert(QStringLiteral("SYSADM.EN_DAILY_REPORT_FINAL"), cols);
    for (const auto& [date, count] : {std::pair{day, rows}, std::pair{day.addDays(-1), rows / 10}, std::pair{day.addDays(-2), rows / 10}}) {
        for (qint64 i = 0; i < count; ++i) {
            const QString code = QStringLiteral("C%1").arg(i / 3, 7, 10, QLatin1Char('0'));
            QVariantList v{date, "AAACN1234C", "AAACM1234K", code, code, "CLIENT " + code, "ABCDE1234F", "C", exch[i % 4]};
            for (int n = 10; n <= 65; ++n) {
                if (n == 52) v << QStringLiteral("NON MTF");
                else if (isWordField(n)) v << QStringLiteral("NA");
                else v << ((i + n) % 7 == 0 ? double((i * 37 + n * 101) % 1000000) / 100.0 : 0.0);
            }
            bulk->add(v);
        }
    }
    bulk->finish();
    tx.commit();
}

void writeMtmFile(const QString& path, qint64 lines)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    for (qint64 i = 0; i < lines; ++i)
        f.write(QStringLiteral("1,C%1,2,NIFTY,27-JUN-2024,%2,CE,8,9,10,11,12,13,%3.25\r\n")
                    .arg(i % 50000, 7, 10, QLatin1Char('0'))
                    .arg(20000 + i % 50 * 100)
                    .arg(i % 9000 - 4500)
                    .toLatin1());
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Times Show, Export and the option MTM import of the daily collateral screen."));
    p.addHelpOption();
    const QCommandLineOption engine(QStringLiteral("engine"), QStringLiteral("sqlite or postgres."), QStringLiteral("ENGINE"),
                                    QStringLiteral("sqlite"));
    const QCommandLineOption rows(QStringLiteral("rows"), QStringLiteral("Final rows of the date."), QStringLiteral("N"),
                                  QStringLiteral("600000"));
    const QCommandLineOption mtmLines(QStringLiteral("mtm-lines"), QStringLiteral("Lines of the option MTM file."),
                                      QStringLiteral("M"), QStringLiteral("100000"));
    const QCommandLineOption check(QStringLiteral("check"), QStringLiteral("Fail when a target is missed."));
    const QCommandLineOption rowsOut(QStringLiteral("rows-out"), QStringLiteral("Writes the import's stored rows to FILE, to compare runs."),
                                     QStringLiteral("FILE"));
    p.addOptions({engine, rows, mtmLines, check, rowsOut});
    p.process(app);
    const QString e = p.value(engine).toLower();
    if (e != QLatin1String("sqlite") && e != QLatin1String("postgres")) {
        say(QStringLiteral("--engine takes sqlite or postgres."));
        return 2;
    }

    try {
        ThrowawaySource source(e == QLatin1String("sqlite") ? Engine::Sqlite : Engine::Postgres);
        auto db = source.connect();
        createBackOfficeSchema(*db, QStringLiteral("SYSADM"));
        const QDate day(2024, 6, 3);
        const qint64 n = p.value(rows).toLongLong();
        say(QStringLiteral("%1: filling %2 final rows").arg(e).arg(n));
        const double fill = timed([&] { fillReport(*db, day, n); });
        say(QStringLiteral("  filled in %1 s").arg(fill, 0, 'f', 1));

        QTemporaryDir dir;
        Settings settings(dir.filePath(QStringLiteral("tamvex.ini")));
        settings.setValue(QStringLiteral("Paths/ProgramFolder"), dir.filePath(QStringLiteral("program")));
        ScriptedUi ui;
        Session session(ui, settings);
        session.con1 = source.connect();
        session.gDbMode = QStringLiteral("CAP");
        session.gUserRights = std::make_shared<const UserRights>(UserRights::unrestricted());

        // The yardstick: the date's rows read with every value's text.
        const double statement = timed([&] {
            Result r = session.db().query(QStringLiteral("SELECT * FROM SYSADM.EN_DAILY_REPORT_FINAL WHERE WDATE = :D"),
                                          {{QStringLiteral("D"), day}});
            qint64 chars = 0;
            while (r.next())
                for (int i = 0; i < r.row().size(); ++i) chars += r.row().text(i).size();
        });

        DailyReportScreen screen(session, ReportScreen::Daily65);
        screen.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(day.toString(QStringLiteral("dd-MM-yyyy")));
        screen.findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(day.toString(QStringLiteral("dd-MM-yyyy")));
        const double before = peakMb();
        resetPeak();
        const double show = timed([&] { screen.Command5_Click(); });
        const double peak = peakMb();
        const qint64 shown = screen.findChild<ReportGrid*>(QStringLiteral("Grid1"))->rows() - 1;
        const double exportSecs = timed([&] { screen.Command6_Click(); });
        const QString file = dir.filePath(QStringLiteral("program/_Collat_Details_03062024_01.csv"));
        say(QStringLiteral("Show    %1 rows in %2 s (statement of the rows and their text %3 s, ratio %4, target 10 s and 1"
                           " GB), resident peak %5 MB (before %6 MB)")
                .arg(shown)
                .arg(show, 0, 'f', 2)
                .arg(statement, 0, 'f', 2)
                .arg(show / std::max(statement, 1e-6), 0, 'f', 2)
                .arg(peak, 0, 'f', 0)
                .arg(before, 0, 'f', 0));
        say(QStringLiteral("Export  %1 MB in %2 s").arg(double(QFileInfo(file).size()) / 1e6, 0, 'f', 1).arg(exportSecs, 0, 'f', 2));

        // The option MTM import against the bulk loader alone, making the import's writes: the
        // file's rows of the date into a copy of EN_OPTMTM's layout and index, the date's earlier
        // rows deleted first, committed.
        const qint64 m = p.value(mtmLines).toLongLong();
        const QString mtmFile = dir.filePath(QStringLiteral("optmtm.csv"));
        writeMtmFile(mtmFile, m);
        ensureTable(session, kEnOptMtm);
        const OwnTable yardMtm{"BENCH_OPTMTM", kEnOptMtm.layout, {{"BENCH_OPTMTM_IX1", "WDATE, CODE"}}, "bench"};
        ensureTable(session.db(), QStringLiteral("SYSADM"), yardMtm);
        const auto loadMtm = [&] {
            Transaction tx(session.db());
            session.db().exec(QStringLiteral("DELETE FROM SYSADM.BENCH_OPTMTM WHERE WDATE = :D"), {{QStringLiteral("D"), day}});
            BulkLoadOptions o;
            o.owner = QStringLiteral("SYSADM");
            o.table = QStringLiteral("BENCH_OPTMTM");
            o.fields = {LoadField(), LoadField(QStringLiteral("CODE")), LoadField(), LoadField(QStringLiteral("SYM")),
                        LoadField(QStringLiteral("EXPDATE")), LoadField(QStringLiteral("STK")), LoadField(QStringLiteral("OP")),
                        LoadField(), LoadField(), LoadField(), LoadField(), LoadField(), LoadField(), LoadField(QStringLiteral("VALUE"))};
            o.constants = {{QStringLiteral("SEGMENT"), QStringLiteral("NFO")}, {QStringLiteral("WDATE"), day}};
            BulkLoader(session.db(), o).load(mtmFile);
            tx.commit();
        };
        loadMtm();  // warm, and rows of the date to replace
        importOptionMtm(session, mtmFile, day.toString(QStringLiteral("dd-MM-yyyy")));
        const double loader = timed(loadMtm);
        const double import = timed([&] { importOptionMtm(session, mtmFile, day.toString(QStringLiteral("dd-MM-yyyy"))); });
        const qint64 stored = session.db().scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.EN_OPTMTM WHERE WDATE = :D"),
                                                  {{QStringLiteral("D"), day}}).toLongLong();
        say(QStringLiteral("OPTMTM  %1 lines in %2 s (bulk loader alone on the file, the date's rows replaced, %3 s, ratio %4, target 2)")
                .arg(stored)
                .arg(import, 0, 'f', 2)
                .arg(loader, 0, 'f', 2)
                .arg(import / std::max(loader, 1e-6), 0, 'f', 2));

        if (p.isSet(rowsOut)) {
            QFile f(p.value(rowsOut));
            f.open(QIODevice::WriteOnly);
            Result r = session.db().query(QStringLiteral("SELECT SEGMENT, WDATE, CODE, SYM, EXPDATE, STK, OP, VALUE FROM SYSADM.EN_OPTMTM"
                                                         " ORDER BY WDATE, CODE, VALUE, STK"));
            while (r.next()) {
                QStringList values;
                for (int i = 0; i < r.row().size(); ++i) values << r.row().text(i);
                f.write(values.join(QLatin1Char('|')).toUtf8() + '\n');
            }
        }
        if (shown != n || stored != m || !QFile::exists(file)) {
            say(QStringLiteral("The runs did not produce their rows."));
            return 1;
        }
        if (p.isSet(check) && (show > 10 || exportSecs > 10 || peak > 1024 || import > 2 * loader)) {
            say(QStringLiteral("A target was missed."));
            return 1;
        }
    } catch (const std::exception& ex) {
        say(QStringLiteral("Error: %1").arg(QString::fromUtf8(ex.what())));
        return 1;
    }
    return 0;
}
