// bench_margin_import: times the margin file import of a generated NSE client margin file and
// prints it as a ratio to a raw bulk insert of the same rows into a table of the same layout
// and indexes, measured in the same run.
//
//   bench_margin_import (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                       [--lines 1000000] [--clients 200000] [--repeat 1] [--max-ratio R]
//
// The file holds per client detail lines (record 10), settlement MTM lines (20) and one
// total line (30), in the proportions of a real file. With --max-ratio the exit status is 1
// when the import takes longer than that many times the bulk insert.
#include <QCoreApplication>
#include <QFile>

#include "BenchSupport.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "margin/import/MarginFileImport.h"
#include "platform/db/Ddl.h"
#include "platform/db/PostgresSetup.h"
#include "platform/ui/ScriptedUi.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const QDate kDate(2026, 12, 31);
const QString kDateText = QStringLiteral("31-12-2026");

// Line i of the file and the same line as the row the import stores: every fifth line of a
// client is its total (30), every fourth a settlement MTM (20), the rest detail (10).
struct Generated {
    qint64 clients;
    int kind(qint64 i) const { return i % 5 == 4 ? 30 : i % 5 == 3 ? 20 : 10; }
    QString client(qint64 i) const { return QStringLiteral("C%1").arg((i / 5) % clients, 6, 10, QLatin1Char('0')); }
    QByteArray line(qint64 i) const
    {
        const QByteArray c = client(i).toLatin1();
        const QByteArray amount = QByteArray::number(double(i % 100000) / 4, 'f', 2);
        switch (kind(i)) {
        case 30: return "30," + c + "," + amount + ",-12.50," + amount;
        case 20: return "20," + c + ",N,2026245,-12.50";
        default:
            return "10," + c + ",SCRIP" + QByteArray::number(i % 2000) + ",EQ,N,2026245," + QByteArray::number(i % 900) + "," +
                   amount + ",0,0," + QByteArray::number(i % 900) + "," + amount + ",101.25,-12.50," + amount;
        }
    }
    QVariantList row(qint64 i) const
    {
        const QString c = client(i);
        const double amount = double(i % 100000) / 4;
        QVariantList r(19);
        r[0] = kDate;
        r[2] = c;
        r[3] = c;
        switch (kind(i)) {
        case 30:
            r[1] = QStringLiteral("30");
            r[15] = -12.5;
            r[16] = amount;
            r[17] = amount;
            break;
        case 20:
            r[1] = QStringLiteral("20");
            r[6] = QStringLiteral("N");
            r[7] = QStringLiteral("2026245");
            r[15] = -12.5;
            break;
        default:
            r[1] = QStringLiteral("10");
            r[4] = QStringLiteral("SCRIP%1").arg(i % 2000);
            r[5] = QStringLiteral("EQ");
            r[6] = QStringLiteral("N");
            r[7] = QStringLiteral("2026245");
            r[8] = double(i % 900);
            r[9] = amount;
            r[10] = 0.0;
            r[11] = 0.0;
            r[12] = double(i % 900);
            r[13] = amount;
            r[14] = 101.25;
            r[15] = -12.5;
            r[16] = amount;
        }
        return r;
    }
};

void writeFile(const QString& path, qint64 n, const Generated& g)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw DbError(QStringLiteral("Cannot write %1").arg(path));
    QByteArray buf;
    for (qint64 i = 0; i < n; ++i) {
        buf += g.line(i);
        buf += "\r\n";
        if (buf.size() > (1 << 20)) {
            f.write(buf);
            buf.clear();
        }
    }
    f.write(buf);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Times the margin file import against a raw bulk insert."));
    p.addHelpOption();
    const SourceOptions source;
    source.addTo(p);
    const QCommandLineOption lines(QStringLiteral("lines"), QStringLiteral("Lines of the NSE margin file."), QStringLiteral("N"),
                                   QStringLiteral("1000000"));
    const QCommandLineOption clients(QStringLiteral("clients"), QStringLiteral("Clients in the file."), QStringLiteral("N"),
                                     QStringLiteral("200000"));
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
    const qint64 n = std::max<qint64>(1, p.value(lines).toLongLong());
    const Generated g{std::max<qint64>(1, p.value(clients).toLongLong())};
    const int runs = std::max(1, p.value(repeat).toInt());

    QTemporaryDir files;
    try {
        auto db = Db::open(ci);
        if (ci.engine == Engine::Postgres) installPostgresFunctions(*db);
        createBackOfficeSchema(*db, QStringLiteral("SYSADM"));
        out(QStringLiteral("%1: NSE margin file of %2 lines, %3 clients").arg(engineName(ci.engine)).arg(n).arg(g.clients));
        const QString path = files.filePath(QStringLiteral("C_MG02_12345_31122026.csv"));
        writeFile(path, n, g);

        QTemporaryDir settingsDir;
        Settings settings(settingsDir.filePath(QStringLiteral("tamvex.ini")));
        settings.setValue(QStringLiteral("Paths/ProgramFolder"), settingsDir.filePath(QStringLiteral("program")));
        ScriptedUi ui;
        Session session(ui, settings);
        session.con1 = Db::open(ci);
        margin::ensureMarginFileTables(session);
        Db& con = session.db();
        // The yardstick's table: the layout and indexes of MARGIN_MG02 under another name.
        OwnTable copy = kMarginMg02;
        copy.name = "MARGIN_MG02_BULK";
        copy.indexes = {{"MARGIN_MG02_BULK_IX1", "MARGIN_DATE, CLIENTCD"}, {"MARGIN_MG02_BULK_IX2", "MARGIN_DATE, RECORD_TYPE, CLIENTCD"}};
        ensureTable(con, QStringLiteral("SYSADM"), copy);
        QStringList columns;
        for (const OwnColumn& c : layoutColumns(copy.layout)) columns << c.name;

        std::vector<double> ours, bulk;
        for (int r = 0; r < runs; ++r) {
            ddl::truncate(con, QStringLiteral("SYSADM"), QStringLiteral("MARGIN_MG02_BULK"));
            bulk.push_back(seconds([&] {
                Transaction tx(con);
                auto insert = con.bulkInsert(QStringLiteral("SYSADM.MARGIN_MG02_BULK"), columns);
                for (qint64 i = 0; i < n; ++i) insert->add(g.row(i));
                insert->finish();
                tx.commit();
            }));
            ours.push_back(seconds([&] {
                if (margin::importMarginFile(session, {margin::MarginExchange::Nse, kDateText, QStringLiteral("Actual"), path}) !=
                    margin::MarginImportOutcome::Imported)
                    throw DbError(QStringLiteral("the import did not finish: %1").arg(ui.messageTexts().join(QStringLiteral(" | "))));
            }));
        }
        const QString sum = QStringLiteral("SELECT COUNT(*), SUM(MARGIN_AMT), SUM(MTM_PL) FROM SYSADM.%1");
        const auto a = con.first(sum.arg(QStringLiteral("MARGIN_MG02"))), b = con.first(sum.arg(QStringLiteral("MARGIN_MG02_BULK")));
        if (!a || !b || a->text(0) != b->text(0) || a->text(0).toLongLong() != n || std::abs(a->num(1) - b->num(1)) > 0.005 ||
            std::abs(a->num(2) - b->num(2)) > 0.005)
            throw DbError(QStringLiteral("the import's rows differ from the bulk insert's"));
        const double ratio = median(ours) / std::max(median(bulk), 1e-6);
        out(QStringLiteral("MG02 import %1 s, bulk insert of its rows %2 s, ratio %3")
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
