// bench_allocation_file: times the allocation report file import of a generated folder (NSE
// short-allocation files 04 and 05 of the four segments) against the bulk loader loading the same
// files into a table of the same layout and index, and the record counts of the date against
// one grouped count of that table.
//
//   bench_allocation_file (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                         [--lines 200000] [--repeat 1] [--max-ratio R]
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "BenchSupport.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "peak_margin/allocation_files/AllocationFileTables.h"
#include "peak_margin/allocation_files/AllocationImport.h"
#include "platform/db/BulkLoader.h"
#include "platform/db/Ddl.h"
#include "platform/db/PostgresSetup.h"
#include "platform/ui/ScriptedUi.h"

using namespace tamvex;
using namespace tamvex::bench;
using namespace tamvex::allocation;

namespace {

const QDate kDate(2026, 12, 17);

struct SampleFile {
    QString name, segment, fileNo;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Times the allocation report file import against the bulk loader."));
    p.addHelpOption();
    const SourceOptions source;
    source.addTo(p);
    const QCommandLineOption lines(QStringLiteral("lines"), QStringLiteral("Lines of the folder."), QStringLiteral("N"),
                                   QStringLiteral("200000"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Runs of each; the median counts."),
                                    QStringLiteral("K"), QStringLiteral("1"));
    const QCommandLineOption maxRatio(QStringLiteral("max-ratio"),
                                      QStringLiteral("Fail when a measure exceeds this ratio (the target, 2, is only shown)."),
                                      QStringLiteral("R"));
    p.addOptions({lines, repeat, maxRatio});
    p.process(app);

    ConnectInfo ci;
    QTemporaryDir tempDir;
    ScratchDatabase scratch;
    if (!chooseSource(p, source, ci, tempDir, scratch)) return 2;
    const qint64 n = std::max<qint64>(8, p.value(lines).toLongLong());
    const int runs = std::max(1, p.value(repeat).toInt());
    const double target = p.isSet(maxRatio) ? p.value(maxRatio).toDouble() : 2.0;

    QTemporaryDir folder;
    try {
        auto db = Db::open(ci);
        if (ci.engine == Engine::Postgres) installPostgresFunctions(*db);
        createBackOfficeSchema(*db, QStringLiteral("SYSADM"));
        out(QStringLiteral("%1: allocation report folder of %2 lines").arg(engineName(ci.engine)).arg(n));
        // Eight files: files 04 and 05 of the four segments; line i is in file i % 8.
        const QString stamp = kDate.toString(QStringLiteral("ddMMyyyy"));
        std::vector<SampleFile> samples;
        for (const auto& [prefix, segment] : {std::pair{"C", "CM"}, std::pair{"F", "FO"}, std::pair{"O", "NCOM"}, std::pair{"X", "CD"}})
            for (const char* no : {"04", "05"})
                samples.push_back({QStringLiteral("%1_SA%2_M12345_%3.lis").arg(QLatin1String(prefix), QLatin1String(no), stamp),
                                   QLatin1String(segment), QLatin1String(no)});
        {
            std::vector<std::unique_ptr<QFile>> files;
            for (const SampleFile& s : samples) {
                files.push_back(std::make_unique<QFile>(QDir(folder.path()).filePath(s.name)));
                if (!files.back()->open(QIODevice::WriteOnly)) throw DbError(QStringLiteral("Cannot write %1").arg(s.name));
            }
            for (qint64 i = 0; i < n; ++i) {
                QByteArray line = "90011,S" + QByteArray::number(i % 6 + 1) + ",C" + QByteArray::number(i / 8);
                for (int k = 3; k <= 8; ++k) line += ',' + QByteArray::number(double(i % 100000) / 4 + k, 'f', 2);
                files[size_t(i % 8)]->write(line + "\r\n");
            }
        }

        QTemporaryDir settingsDir;
        Settings settings(settingsDir.filePath(QStringLiteral("tamvex.ini")));
        settings.setValue(QStringLiteral("Paths/ProgramFolder"), settingsDir.filePath(QStringLiteral("program")));
        ScriptedUi ui;
        Session session(ui, settings);
        session.con1 = Db::open(ci);
        Db& con = session.db();
        ensureAllocationTables(session);
        OwnTable copy = kReportingFile;
        copy.name = "REPORTINGFILE_BULK";
        copy.indexes = {{"REPORTINGFILE_BULK_IX1", "WDATE, SEGMENT"}};
        ensureTable(con, QStringLiteral("SYSADM"), copy);

        // The yardstick: each file through the bulk loader with its leading columns as constants.
        const auto bulkLoad = [&] {
            Transaction tx(con);
            qint64 loaded = 0;
            for (const SampleFile& s : samples) {
                BulkLoadOptions o;
                o.owner = QStringLiteral("SYSADM");
                o.table = QStringLiteral("REPORTINGFILE_BULK");
                o.fields = {LoadField(), LoadField(QStringLiteral("SNAPSHOT")),
                            LoadField(s.fileNo == QLatin1String("04") ? QStringLiteral("CLIENT") : QStringLiteral("TMID"))};
                for (const char* c : {"MIN_MGN", "TOTAL_CASH_COLL", "TOTAL_NONCASH_COLL", "EXCESS_COLL", "TOTAL_VALUE_COLL", "SHORT_ALLO"})
                    o.fields.emplace_back(QString::fromLatin1(c));
                o.constants = {{QStringLiteral("WDATE"), kDate},          {QStringLiteral("EXCH"), QStringLiteral("NSE")},
                               {QStringLiteral("SEGMENT"), s.segment},    {QStringLiteral("FILETYPE"), s.name.left(6)},
                               {QStringLiteral("FILENAME"), s.name},      {QStringLiteral("FILENO"), s.fileNo}};
                o.abortOnReject = true;
                loaded += BulkLoader(con, std::move(o)).load(QDir(folder.path()).filePath(s.name)).loaded;
            }
            if (loaded != n) throw DbError(QStringLiteral("the bulk loader loaded %1 of %2 lines").arg(loaded).arg(n));
            tx.commit();
        };
        const auto import = [&] {
            AllocationImportOptions o;
            o.exchange = QStringLiteral("NSE");
            o.report = QStringLiteral("SA0405");
            o.dateText = kDate.toString(QStringLiteral("dd-MM-yyyy"));
            o.folder = folder.path();
            if (importAllocationFiles(session, o).outcome != AllocationImportOutcome::Imported)
                throw DbError(QStringLiteral("the import did not finish: %1").arg(ui.messageTexts().join(QStringLiteral(" | "))));
        };
        out(QStringLiteral("  yardstick: the bulk loader loading the same files into a table of the same layout and index"));
        bool ok = compareToYardstick("allocation file import (NSE SA0405)", target, runs, import,
                                     [&] { ddl::truncate(con, QStringLiteral("SYSADM"), QStringLiteral("REPORTINGFILE_BULK")); },
                                     bulkLoad);

        const QString sum = QStringLiteral("SELECT COUNT(*), SUM(SHORT_ALLO), COUNT(CLIENT), COUNT(TMID) FROM SYSADM.%1");
        const auto a = con.first(sum.arg(QStringLiteral("REPORTINGFILE"))), b = con.first(sum.arg(QStringLiteral("REPORTINGFILE_BULK")));
        if (!a || !b || a->text(0).toLongLong() != n || a->text(0) != b->text(0) || std::abs(a->num(1) - b->num(1)) > 0.005 ||
            a->text(2) != b->text(2) || a->text(3) != b->text(3))
            throw DbError(QStringLiteral("the import's rows differ from the bulk loader's"));

        // The record counts of the date (every table) against one grouped count of the filled table.
        qint64 counted = 0, grouped = 0;
        out(QStringLiteral("  yardstick: one grouped count of that table's rows of the date"));
        ok = compareToYardstick(
                 "record counts of the date", target, runs, [&] { counted = readRows(allocationRecordCounts(session, kDate)); }, [] {},
                 [&] {
                     grouped = readRows(con.query(QStringLiteral("SELECT WDATE, SEGMENT, FILENAME, COUNT(*) FROM SYSADM.REPORTINGFILE"
                                                                 " WHERE WDATE = :D GROUP BY WDATE, SEGMENT, FILENAME"
                                                                 " ORDER BY SEGMENT, FILENAME"),
                                                  {{QStringLiteral("D"), kDate}}));
                 }) &&
             ok;
        if (counted != grouped || counted != qint64(samples.size()))
            throw DbError(QStringLiteral("the record counts list %1 files, the grouped count %2").arg(counted).arg(grouped));
        if (!ok && p.isSet(maxRatio)) {
            out(QStringLiteral("A measure took more than %1 times its yardstick.").arg(target));
            return 1;
        }
    } catch (const DbError& e) {
        out(QStringLiteral("Error: %1").arg(e.text()));
        return 1;
    }
    return 0;
}
