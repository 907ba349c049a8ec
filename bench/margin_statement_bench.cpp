// bench_margin_statement: times the Export of the clientwise margin statements of every client
// of the PCR rows of a day and the day before (one text file per client, and the export log)
// and prints it as a ratio to a minimal writer of the same files' bytes, synced as the
// Export's are (target 2), with the seconds of one hand-written query of all the statement
// rows, read to the end, measured in the same run.
//
//   bench_margin_statement (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                          [--clients 200000] [--repeat 1] [--max-ratio R]
//
// With --max-ratio the exit status is 1 when the Export takes longer than that many times
// the minimal writer.
#include <QCoreApplication>
#include <QDir>

#include "BenchSupport.h"
#include "MinimalWriter.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "margin/pcr/PcrTables.h"
#include "margin/statement/StatementFiles.h"
#include "platform/db/Ddl.h"
#include "platform/db/PostgresSetup.h"
#include "platform/ui/ScriptedUi.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const QDate kToday(2026, 12, 31), kPrevious(2026, 12, 30);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Times the margin statement Export against one query of its rows."));
    p.addHelpOption();
    const SourceOptions source;
    source.addTo(p);
    const QCommandLineOption clients(QStringLiteral("clients"), QStringLiteral("Clients with PCR rows."), QStringLiteral("N"),
                                     QStringLiteral("200000"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Runs of each; the median counts."),
                                    QStringLiteral("K"), QStringLiteral("1"));
    const QCommandLineOption maxRatio(QStringLiteral("max-ratio"), QStringLiteral("Fail when the Export exceeds this ratio."),
                                      QStringLiteral("R"));
    p.addOptions({clients, repeat, maxRatio});
    p.process(app);

    ConnectInfo ci;
    QTemporaryDir tempDir;
    ScratchDatabase scratch;
    if (!chooseSource(p, source, ci, tempDir, scratch)) return 2;
    const qint64 n = std::max<qint64>(1, p.value(clients).toLongLong());
    const int runs = std::max(1, p.value(repeat).toInt());
    try {
        auto db = Db::open(ci);
        if (ci.engine == Engine::Postgres) installPostgresFunctions(*db);
        createBackOfficeSchema(*db, QStringLiteral("SYSADM"));
        out(QStringLiteral("%1: margin statements of %2 clients").arg(engineName(ci.engine)).arg(n));

        QTemporaryDir settingsDir;
        Settings settings(settingsDir.filePath(QStringLiteral("tamvex.ini")));
        settings.setValue(QStringLiteral("Paths/ProgramFolder"), settingsDir.filePath(QStringLiteral("program")));
        ScriptedUi ui;
        Session session(ui, settings);
        session.con1 = Db::open(ci);
        Db& con = session.db();
        margin::ensurePcrTables(session);
        {
            Transaction tx(con);
            auto parties = con.bulkInsert(QStringLiteral("SYSADM.PARTYMST"), {"PAR_CODE", "PAR_NAME", "GROUPCODE", "PAR_ADD1", "CITY", "EMAILNO"});
            auto pcr = con.bulkInsert(QStringLiteral("SYSADM.DORVAPCR"), {"TDATE", "CODE", "NAME", "HOLDINGVAL", "MARGIN", "MTMVALUE", "NSEBAL",
                                                                          "SEC_VALUE", "MG02_MARGIN", "FOBAL", "INITMARGIN"});
            for (qint64 i = 0; i < n; ++i) {
                const QString c = QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0'));
                const QString name = QStringLiteral("CLIENT %1").arg(i);
                parties->add({c, name, QStringLiteral("Sundry Debtors"), QStringLiteral("%1 MAIN ROAD").arg(i % 500),
                              QStringLiteral("MUMBAI"), QStringLiteral("c%1@x.test").arg(i)});
                for (const QDate& d : {kPrevious, kToday})
                    pcr->add({d, c, name, double(i % 9000) * 3.5, double(i % 700), 0.0, double(i % 5000) - 2500, double(i % 300),
                              double(i % 800), double(i % 40), 0.0});
            }
            parties->finish();
            pcr->finish();
            tx.commit();
        }
        ddl::analyze(con, QStringLiteral("SYSADM"), QStringLiteral("DORVAPCR"));
        ddl::analyze(con, QStringLiteral("SYSADM"), QStringLiteral("PARTYMST"));

        margin::StatementOptions o;
        o.exchangeCode = QStringLiteral("N");
        o.exchangeName = QStringLiteral("NATIONAL STOCK EXCHANGE");
        o.today = kToday;
        o.previous = kPrevious;
        QTemporaryDir exportDir;
        margin::StatementFileOptions f;
        f.exportPath = exportDir.path();
        f.clientFolders = false;
        const QString rows = QStringLiteral(
            "SELECT P.TDATE, P.CODE, P.NAME, P.HOLDINGVAL, P.MARGIN, P.NSEBAL, P.SEC_VALUE, P.MG02_MARGIN, P.FOBAL, M.PAR_ADD1, M.PAR_ADD2, M.PAR_ADD3, M.PAR_ADD4, M.PHNOS, M.CITY, M.STATE, M.PINCODE, M.EMAILNO"
            " FROM SYSADM.DORVAPCR P JOIN SYSADM.PARTYMST M ON M.PAR_CODE = P.CODE WHERE P.TDATE IN (:T, :P) ORDER BY P.CODE, P.TDATE");
        std::vector<double> ours, hand;
        qint64 read = 0;
        for (int r = 0; r < runs; ++r) {
            hand.push_back(seconds([&] { read = readRows(con.query(rows, {{QStringLiteral("T"), kToday}, {QStringLiteral("P"), kPrevious}})); }));
            // Each Export into a day's folder of its own, as the minimal writer writes into a fresh
            // folder: replacing the files of the run before also frees them, which it does not.
            QDir(exportDir.filePath(QStringLiteral("31122026"))).removeRecursively();
            ours.push_back(seconds([&] {
                if (!margin::exportStatements(session, o, f))
                    throw DbError(QStringLiteral("the Export did not finish: %1").arg(ui.messageTexts().join(QStringLiteral(" | "))));
            }));
        }
        const qint64 files = QDir(exportDir.filePath(QStringLiteral("31122026"))).entryList({QStringLiteral("MGN_*")}, QDir::Files | QDir::CaseSensitive).size();
        if (read != 2 * n || files != n) throw DbError(QStringLiteral("%1 statement files and %2 rows for %3 clients").arg(files).arg(read).arg(n));
        out(QStringLiteral("Export of %1 statement files %2 s; one query of their rows %3 s")
                .arg(files)
                .arg(median(ours), 0, 'f', 3)
                .arg(median(hand), 0, 'f', 3));
        const FileBytes written = readFiles(exportDir.filePath(QStringLiteral("31122026")), QStringLiteral("MGN_*"));
        out(QStringLiteral("  yardstick: ") + minimalWriterLine(written));
        std::vector<double> minimal;
        for (int r = 0; r < runs; ++r) minimal.push_back(minimalWriter(written, exportDir.path()));
        const double ratio = median(ours) / std::max(median(minimal), 1e-6);
        out(QStringLiteral("Export: %1 s against %2 s, ratio %3 (target 2)")
                .arg(median(ours), 0, 'f', 3)
                .arg(median(minimal), 0, 'f', 3)
                .arg(ratio, 0, 'f', 2));
        if (p.isSet(maxRatio) && ratio > p.value(maxRatio).toDouble()) {
            out(QStringLiteral("The Export took more than %1 times the minimal writer.").arg(p.value(maxRatio)));
            return 1;
        }
    } catch (const DbError& e) {
        out(QStringLiteral("Error: %1").arg(e.text()));
        return 1;
    }
    return 0;
}
