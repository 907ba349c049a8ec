// bench_peak_import: times the peak import of a generated folder (four NSE client snapshot
// files) with its mapping passes, and prints it as a ratio to a raw bulk insert of the same rows
// into a table of the same layout and indexes, measured in the same run.
//
//   bench_peak_import (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                     [--lines 200000] [--clients 50000] [--repeat 1] [--max-ratio R]
//
// Every client has a party whose short name is its code, so the last pass maps every row.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "BenchSupport.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/schema/import_tables/PeakMaxNewTable.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "peak_margin/peak_import/MarginFolderImport.h"
#include "peak_margin/peak_import/PeakTables.h"
#include "platform/db/Ddl.h"
#include "platform/db/PostgresSetup.h"
#include "platform/ui/ScriptedUi.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const QDate kPeakDate(2026, 12, 31);

QString clientCode(qint64 i, qint64 clients) { return QStringLiteral("P%1").arg(i % clients, 7, 10, QLatin1Char('0')); }
double amountOf(qint64 i) { return double(i % 100000) / 4; }

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Times the peak import of a folder against a raw bulk insert."));
    p.addHelpOption();
    const SourceOptions source;
    source.addTo(p);
    const QCommandLineOption lines(QStringLiteral("lines"), QStringLiteral("Lines of the folder."), QStringLiteral("N"),
                                   QStringLiteral("200000"));
    const QCommandLineOption clients(QStringLiteral("clients"), QStringLiteral("Clients in the files."), QStringLiteral("N"),
                                     QStringLiteral("50000"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Runs of each; the median counts."),
                                    QStringLiteral("K"), QStringLiteral("1"));
    const QCommandLineOption maxRatio(QStringLiteral("max-ratio"), QStringLiteral("Fail when the import exceeds this ratio."),
                                      QStringLiteral("R"));
    p.addOptions({lines, clients, repeat, maxRatio});
    p.process(app);

    ConnectInfo ci;
    QTemporaryDir tempDir;
    ScratchDatabase scratch;
    if (!chooseSource(p, source, ci, tempDir, scratch)) return 2;
    const qint64 n = std::max<qint64>(4, p.value(lines).toLongLong());
    const qint64 m = std::max<qint64>(1, p.value(clients).toLongLong());
    const int runs = std::max(1, p.value(repeat).toInt());

    QTemporaryDir folder;
    try {
        auto db = Db::open(ci);
        if (ci.engine == Engine::Postgres) installPostgresFunctions(*db);
        createBackOfficeSchema(*db, QStringLiteral("SYSADM"));
        out(QStringLiteral("%1: peak folder of %2 lines, %3 clients").arg(engineName(ci.engine)).arg(n).arg(m));
        // Four snapshot files; line i is in file i % 4.
        const QString stamp = kPeakDate.toString(QStringLiteral("ddMMyyyy"));
        std::vector<QString> names;
        for (int k = 1; k <= 4; ++k) names.push_back(QStringLiteral("C_MG13_CM12345_%1_S0%2.csv").arg(stamp).arg(k));
        {
            std::vector<std::unique_ptr<QFile>> files;
            for (const QString& name : names) {
                files.push_back(std::make_unique<QFile>(QDir(folder.path()).filePath(name)));
                if (!files.back()->open(QIODevice::WriteOnly)) throw DbError(QStringLiteral("Cannot write %1").arg(name));
            }
            for (qint64 i = 0; i < n; ++i)
                files[size_t(i % 4)]->write("12345," + clientCode(i, m).toLatin1() + "," + stamp.toLatin1() + ",0,0,0,0," +
                                             QByteArray::number(amountOf(i), 'f', 2) + "\r\n");
        }
        {
            Transaction tx(*db);
            auto parties = db->bulkInsert(QStringLiteral("SYSADM.PARTYMST"), {QStringLiteral("PAR_CODE"), QStringLiteral("SHORTNM")});
            for (qint64 c = 0; c < m; ++c) parties->add({QStringLiteral("B%1").arg(c), clientCode(c, m)});
            parties->finish();
            tx.commit();
        }
        ddl::analyze(*db, QStringLiteral("SYSADM"), QStringLiteral("PARTYMST"));

        QTemporaryDir settingsDir;
        Settings settings(settingsDir.filePath(QStringLiteral("tamvex.ini")));
        settings.setValue(QStringLiteral("Paths/ProgramFolder"), settingsDir.filePath(QStringLiteral("program")));
        ScriptedUi ui;
        Session session(ui, settings);
        session.con1 = Db::open(ci);
        Db& con = session.db();
        ensureTable(session, peak::kPeakMax);
        OwnTable copy = peak::kPeakMax;
        copy.name = "PEAK_MAX_BULK";
        copy.indexes = {{"PEAK_MAX_BULK_IX1", "WDATE, CODE"}};
        ensureTable(con, QStringLiteral("SYSADM"), copy);
        QStringList columns;
        for (const OwnColumn& c : layoutColumns(copy.layout)) columns << c.name;

        std::vector<double> ours, bulk;
        for (int r = 0; r < runs; ++r) {
            ddl::truncate(con, QStringLiteral("SYSADM"), QStringLiteral("PEAK_MAX_BULK"));
            bulk.push_back(seconds([&] {
                Transaction tx(con);
                auto insert = con.bulkInsert(QStringLiteral("SYSADM.PEAK_MAX_BULK"), columns);
                for (qint64 i = 0; i < n; ++i)
                    insert->add({kPeakDate, clientCode(i, m), amountOf(i), names[size_t(i % 4)], QStringLiteral("NSE"),
                                 QStringLiteral("12345"), QStringLiteral("B%1").arg(i % m), QStringLiteral("0%1").arg(i % 4 + 1),
                                 QStringLiteral("TM")});
                insert->finish();
                tx.commit();
            }));
            ours.push_back(seconds([&] {
                peak::FolderImportOptions o;
                o.dateText = kPeakDate.toString(QStringLiteral("dd-MM-yyyy"));
                o.folder = folder.path();
                if (peak::importMarginFolder(session, o).outcome != peak::FolderImportOutcome::Imported)
                    throw DbError(QStringLiteral("the import did not finish: %1").arg(ui.messageTexts().join(QStringLiteral(" | "))));
            }));
        }
        const QString sum = QStringLiteral("SELECT COUNT(*), SUM(PEAK), COUNT(BACKOFF_CODE) FROM SYSADM.%1");
        const auto a = con.first(sum.arg(QStringLiteral("PEAK_MAX"))), b = con.first(sum.arg(QStringLiteral("PEAK_MAX_BULK")));
        if (!a || !b || a->text(0) != b->text(0) || a->text(0).toLongLong() != n || std::abs(a->num(1) - b->num(1)) > 0.005 ||
            a->text(2) != b->text(2))
            throw DbError(QStringLiteral("the import's rows differ from the bulk insert's"));
        const double ratio = median(ours) / std::max(median(bulk), 1e-6);
        out(QStringLiteral("peak import %1 s, bulk insert of its rows %2 s, ratio %3")
                .arg(median(ours), 0, 'f', 3)
                .arg(median(bulk), 0, 'f', 3)
                .arg(ratio, 0, 'f', 2));
        if (p.isSet(maxRatio) && ratio > p.value(maxRatio).toDouble()) {
            out(QStringLiteral("The import took more than %1 times the bulk insert.").arg(p.value(maxRatio)));
            return 1;
        }
    } catch (const DbError& e) {
        out(QStringLiteral("Error: %1").arg(e.text()));
        return 1;
    }
    return 0;
}
