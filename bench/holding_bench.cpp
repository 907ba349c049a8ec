// bench_holding: times the holding statement export on the demo firm (new system):
//   one date, exchange files      one date, new-format file with its history tables
//   a period of --days dates, exchange files (positions read once, then each day's changes)
// and the rate at which the writers write lines. Each run is given as a ratio to its
// yardstick, measured in the same run: one hand-written statement that sums the securities
// ledger per client and ISIN up to the date (for the period: the same sums on its first day,
// then one statement of each later day's changes per client and ISIN), plus a minimal writer
// putting the run's bytes into as many files (open, write, close each, one folder sync), plus
// for the new format its table rows copied by INSERT ... SELECT into indexed tables,
// committed. The ratio to the statements alone is printed beside it, and the run's resident
// peak. The minimal writer reads each of the run's files, removes it and writes its copy, so
// that the run's files and the copies are never on the disk together. --keep-files DIR copies
// each run's files into a folder of DIR per run, to compare the files of two builds.
//
// The period has --days dates (default: 31, or fewer where the one date's files times the
// dates would pass 4 GB, as many again for the minimal writer's copies: 8 dates at 200,000
// clients).
//
//   bench_holding (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                 [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd] [--days N]
//                 [--repeat 3] [--max-ratio R] [--keep-files DIR]
//
// The demo data's securities ledger has a fifth as many rows as its money ledger.
#include "DemoSource.h"
#include "MinimalWriter.h"
#include "platform/db/Ddl.h"
#include "platform/db/Dialect.h"
#include "weekly/exports/ExportReportsTables.h"
#include "weekly/exports/HoldingParameters.h"
#include "weekly/holding/HoldingRun.h"

using namespace tamvex;
using bench::out;
using bench::seconds;

int main(int argc, char** argv)
{
    const QCommandLineOption days(QStringLiteral("days"),
                                  QStringLiteral("Days of the period run (default: 31, or as many as fit 4 GB of files)."),
                                  QStringLiteral("N"));
    const QCommandLineOption keep(QStringLiteral("keep-files"), QStringLiteral("Copy each run's files into a folder of DIR."),
                                  QStringLiteral("DIR"));
    const QString what = QStringLiteral("Times the holding statement export against a hand-written statement and a minimal writer.");
    return bench::runDemoBench(argc, argv, what, {days, keep}, [&](const QCommandLineParser& p, const bench::DemoBenchOptions& opts,
                                                             const ConnectInfo& ci) {
        auto db = bench::openDemo(ci, p, opts.demo);
        bench::DemoSession demo(ci);
        Session& session = demo.session;
        QTemporaryDir work;
        const QString program = work.filePath(QStringLiteral("program"));
        demo.settings.setValue(QStringLiteral("Paths/ProgramFolder"), program);
        exports::ensureExportReportsTables(session);
        Db& con = session.db();
        const QDate last = p.isSet(opts.demo.date) ? QDate::fromString(p.value(opts.demo.date), Qt::ISODate)
                                                   : con.first(QStringLiteral("SELECT MAX(DDATE) FROM SYSADM.DEMATLGR"))->date(0);
        const int runs = opts.runs(p);
        const double limit = opts.limit(p);
        bool tooSlow = false;
        out(QStringLiteral("%1: %2 clients, %3 securities ledger rows, date %4")
                .arg(tamvex::engineName(ci.engine))
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong())
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.DEMATLGR")).toLongLong())
                .arg(last.toString(Qt::ISODate)));

        const QString statement = QStringLiteral("SELECT d.CLIENTCD, d.ISINCODE, SUM(COALESCE(d.CREDIT, 0) - COALESCE(d.DEBIT, 0))"
                                                 " FROM SYSADM.DEMATLGR d%1 WHERE d.DDATE <= :D GROUP BY d.CLIENTCD, d.ISINCODE")
                                      .arg(dialect::fullScan(con.engine()));
        // The period's later days: each day's change per client and ISIN.
        const QString changes = QStringLiteral("SELECT d.CLIENTCD, d.ISINCODE, d.DDATE, SUM(COALESCE(d.CREDIT, 0) - COALESCE(d.DEBIT, 0))"
                                               " FROM SYSADM.DEMATLGR d WHERE d.DDATE > :F AND d.DDATE <= :T"
                                               " GROUP BY d.CLIENTCD, d.ISINCODE, d.DDATE");
        auto sum = [&](const QDate& from) {
            qint64 n = bench::readRows(con.query(statement, {{QStringLiteral("D"), from}}));
            if (from < last) n += bench::readRows(con.query(changes, {{QStringLiteral("F"), from}, {QStringLiteral("T"), last}}));
            return n;
        };
        auto timeSum = [&](const QDate& from, const QString& name) {
            sum(from);  // warm the cache
            std::vector<double> s;
            for (int i = 0; i < runs; ++i) s.push_back(seconds([&] { sum(from); }));
            const double t = std::max(bench::median(s), 1e-6);
            out(QStringLiteral("  %1: %2 s").arg(name, 26).arg(t, 0, 'f', 3));
            return t;
        };
        const double base = timeSum(last, QStringLiteral("statement"));

        // The new format's table rows, copied as one statement each into indexed tables.
        const QString owner = QStringLiteral("SYSADM");
        const QString rowsCopy = QStringLiteral("WK_BENCH_HOLD"), noneCopy = QStringLiteral("WK_BENCH_NHOLD");
        auto dropCopies = [&] {
            ddl::dropTable(con, owner, rowsCopy);
            ddl::dropTable(con, owner, noneCopy);
        };
        dropCopies();
        ddl::createTable(con, owner, rowsCopy, QLatin1String(exports::kHoldingRowLayout));
        ddl::createIndex(con, owner, QStringLiteral("WK_BENCH_HOLD_IX1"), rowsCopy, {QStringLiteral("TDATE")});
        ddl::createTable(con, owner, noneCopy, QLatin1String(exports::kNholdExpRange.layout));
        ddl::createIndex(con, owner, QStringLiteral("WK_BENCH_NHOLD_IX1"), noneCopy, {QStringLiteral("TDATE"), QStringLiteral("CODE")});
        const QString copyRows = QStringLiteral("INSERT INTO SYSADM.%1 (%3) SELECT %3 FROM SYSADM.%2 WHERE TDATE >= :F AND TDATE <= :T");
        const QString rowColumns = QStringLiteral("MEM_PAN, TDATE, MEMBERACNO, TYPE, SHORTNM, PAR_NAME, ITAXNO, ISINCODE, SEC_TYPE, PLEDGE, FREEBAL, TOTAL");
        const QString noneColumns = QStringLiteral("MEM_PAN, TDATE, CODE, ITAXNO");
        auto copyTables = [&](const QDate& from) {
            for (const QString& t : {rowsCopy, noneCopy}) con.exec(QStringLiteral("DELETE FROM SYSADM.%1").arg(t));
            return bench::seconds([&] {
                Transaction tx(con);
                const Binds b{{QStringLiteral("F"), from}, {QStringLiteral("T"), last}};
                con.exec(copyRows.arg(rowsCopy, QStringLiteral("HOLD_EXP_RANGE"), rowColumns), b);  // the history
                con.exec(copyRows.arg(rowsCopy, QStringLiteral("HOLD_EXP"), rowColumns), b);        // the day's table
                con.exec(copyRows.arg(noneCopy, QStringLiteral("NHOLD_EXP_RANGE"), noneColumns), b);
                tx.commit();
            });
        };
        out(QStringLiteral("  yardstick: the statement (for the period: its sums on the first day, then each later day's changes"
                           " per client and ISIN), plus a minimal writer of each run's files, plus for the new format"
                           " its table rows copied by INSERT ... SELECT into indexed tables, committed"));

        holding::HoldingRunOptions o;
        if (const auto params = exports::loadHoldingParameters(session)) o.params = *params;
        o.newSystem = true;
        int kept = 0;
        qint64 bytes = 0;  // of the last run's files
        // target: what the line names (0: none).
        auto measure = [&](const char* name, const QDate& from, bool newFormat, double target, double reading) {
            o.from = from;
            o.to = last;
            o.newFormat = newFormat;
            QDir(program).removeRecursively();  // only this run's files are read back
            std::vector<double> e, cpu;
            holding::HoldingRunResult result;
            bench::resetPeak();
            for (int i = 0; i < runs; ++i) {
                demo.ui.answers.assign({Answer::Yes});  // the files of the run before are replaced
                const double before = bench::processCpuSeconds();
                e.push_back(seconds([&] { result = holding::runHoldingStatement(session, o); }));
                cpu.push_back(bench::processCpuSeconds() - before);
            }
            const double peak = bench::peakMb();
            if (!result.failures.isEmpty() || result.refused) throw DbError(result.failures.join(QLatin1Char('\n')));
            // The files by name: the minimal writer reads each as it writes it.
            bench::FileList files = bench::listFiles(program, QStringLiteral("*.csv"));
            bytes = files.bytes;
            if (p.isSet(keep)) {
                const QString into = QDir(p.value(keep)).filePath(QString::number(++kept));
                QDir().mkpath(into);
                for (const QByteArray& fileName : files.names) {
                    const QString name = QFile::decodeName(fileName);
                    if (!QFile::copy(QDir(program).filePath(name), QDir(into).filePath(name)))
                        throw DbError(QStringLiteral("cannot write %1").arg(QDir(into).filePath(name)));
                }
            }
            std::vector<double> m, c;
            std::unique_ptr<QTemporaryDir> copies;  // the last pass's, which the next one reads
            for (int i = 0; i < runs; ++i) {
                auto into = std::make_unique<QTemporaryDir>(QDir(work.path()).filePath(QStringLiteral("minimal-XXXXXX")));
                m.push_back(bench::minimalWriterMoving(files, into->path()));
                copies = std::move(into);
                if (newFormat) c.push_back(copyTables(from));
            }
            const double yardstick = reading + bench::median(m) + (newFormat ? bench::median(c) : 0.0);
            const double ratio = bench::median(e) / yardstick;
            out(QStringLiteral("  %1: %2 s, ratio %3 (%4vs the statement alone %5), %6 lines, written at %7 lines/s, CPU %8 s, peak %9 MB")
                    .arg(QLatin1String(name), 26)
                    .arg(bench::median(e), 0, 'f', 3)
                    .arg(ratio, 0, 'f', 2)
                    .arg(target > 0 ? QStringLiteral("target %1; ").arg(target) : QString())
                    .arg(bench::median(e) / reading, 0, 'f', 2)
                    .arg(result.lines)
                    .arg(double(result.lines) / std::max(result.writeSeconds, 1e-6), 0, 'f', 0)
                    .arg(bench::median(cpu), 0, 'f', 3)
                    .arg(peak, 0, 'f', 0));
            out(QStringLiteral("  %1  yardstick %2 s: %3%4")
                    .arg(QString(), 26)
                    .arg(yardstick, 0, 'f', 3)
                    .arg(bench::minimalWriterMovingLine(files))
                    .arg(newFormat ? QStringLiteral("; table rows copied in %1 s").arg(bench::median(c), 0, 'f', 3) : QString()));
            return ratio;
        };
        if (measure("one date, exchange files", last, false, 2, base) > 2 && limit > 0) tooSlow = true;
        // A month of dates, unless their files would not fit the disk of a small machine.
        const qint64 dayBytes = std::max<qint64>(1, bytes);
        const int periodDays = p.isSet(days) ? std::max(1, p.value(days).toInt())
                                             : int(std::clamp<qint64>(qint64(4) * 1000 * 1000 * 1000 / dayBytes, 1, 31));
        const QDate first = last.addDays(1 - periodDays);
        out(QStringLiteral("  period: %1 dates from %2 (%3)")
                .arg(periodDays)
                .arg(first.toString(Qt::ISODate))
                .arg(p.isSet(days) ? QStringLiteral("--days")
                                   : QStringLiteral("31, or as many as fit 4 GB of files at the one date's %1 MB, as many again"
                                                    " for the minimal writer's copies")
                                         .arg(double(dayBytes) / 1e6, 0, 'f', 1)));
        measure("one date, new format", last, true, 2, base);
        const double periodReading = first < last ? timeSum(first, QStringLiteral("statements of the period")) : base;
        const double period = measure("period, exchange files", first, false, limit, periodReading);
        if (limit > 0 && period > limit) tooSlow = true;
        dropCopies();
        return tooSlow ? 1 : 0;
    });
}
