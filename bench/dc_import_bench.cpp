// bench_dc_import: times the BG File import of a generated DCFUNDSOBG file of one settlement
// re-run over the settlement's earlier rows, and prints it as a ratio to the same work done
// by hand: the settlement's earlier rows deleted and the BulkLoader loading the same file
// into the same table (every field checked), committed. The ratio to the BulkLoader alone
// loading into an emptied settlement (the earlier yardstick) is printed beside it.
//
//   bench_dc_import (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                   [--clients 200000] [--ledger-rows 20000000] [--lines 500000] [--repeat 3] [--max-ratio R]
//
// The file's lines take the demo clients in turn; --max-ratio applies to the ratio to the
// replace and load. The settlement's rows are removed afterwards.
#include <QFile>

#include "DemoSource.h"
#include "exchange_files/dc/DcFiles.h"
#include "platform/db/BulkLoader.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const QString kSettNo = QStringLiteral("2026999");

// Line i: the client's funds obligation, amounts to the paisa.
QByteArray dcLine(qint64 i, const QByteArray& client)
{
    const auto amount = [&](int k) { return QByteArray::number(double((i * (7 + k) + k * 131) % 10000000) / 100, 'f', 2); };
    return "90001," + client + "," + amount(0) + "," + amount(1) + "," + amount(2) + "," + amount(3) + "," + amount(4) + "," +
           amount(5) + "," + amount(6) + "," + amount(7);
}

void writeFile(const QString& path, qint64 n, const std::vector<QByteArray>& clients)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw DbError(QStringLiteral("Cannot write %1").arg(path));
    QByteArray buf;
    for (qint64 i = 0; i < n; ++i) {
        buf += dcLine(i, clients[size_t(i) % clients.size()]);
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
    const QCommandLineOption lines(QStringLiteral("lines"), QStringLiteral("Lines of the DCFUNDSOBG file."), QStringLiteral("N"),
                                   QStringLiteral("500000"));
    return runDemoBench(
        argc, argv, QStringLiteral("Times the DC file import against the BulkLoader alone."), {lines},
        [&](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            DemoSession demo(ci);
            Session& session = demo.session;
            Db& con = session.db();
            dc::ensureDcTables(session);
            const qint64 n = std::max<qint64>(1, p.value(lines).toLongLong());
            std::vector<QByteArray> clients;
            for (Result r = con.query(QStringLiteral("SELECT PAR_CODE FROM SYSADM.PARTYMST WHERE GROUPCODE = 'Sundry Debtors/Creditors' ORDER BY PAR_CODE")); r.next();)
                clients.push_back(r.row().text(0).toLatin1());
            if (clients.empty()) throw DbError(QStringLiteral("the demo firm has no clients"));

            QTemporaryDir files;
            const QString path = files.filePath(QStringLiteral("DCFUNDSOBG_90001.csv"));
            writeFile(path, n, clients);
            out(QStringLiteral("%1: DCFUNDSOBG file of %2 lines, %3 clients").arg(engineName(ci.engine)).arg(n).arg(clients.size()));

            const QString table = session.table(QStringLiteral("DCFUNDSOBG"));
            const Binds sett{{QStringLiteral("S"), kSettNo}};
            const auto clear = [&] {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM %1 WHERE SETTNO = :S").arg(table), sett);
                tx.commit();
            };
            const auto ours = [&] {
                if (dc::importDcFile(session, {dc::DcFile::Dcfundsobg, kSettNo, path}) != kit::ImportStatus::Imported)
                    throw DbError(QStringLiteral("the import did not finish: %1").arg(demo.ui.messageTexts().join(QStringLiteral(" | "))));
            };
            BulkLoadOptions load;
            load.owner = session.USER;
            load.table = QStringLiteral("DCFUNDSOBG");
            for (const QString& f : dc::fieldsOf(dc::DcFile::Dcfundsobg)) load.fields.push_back(LoadField(f));
            load.constants = {{QStringLiteral("SETTNO"), kSettNo}};
            load.encoding = FileText::Windows1252;
            load.abortOnReject = true;
            const auto loadIn = [&](bool replace) {
                Transaction tx(con);
                if (replace) con.exec(QStringLiteral("DELETE FROM %1 WHERE SETTNO = :S").arg(table), sett);
                const BulkLoadReport report = BulkLoader(con, load).load(path);
                if (report.aborted || report.loaded != n) throw DbError(QStringLiteral("the BulkLoader loaded %1 of %2 lines").arg(report.loaded).arg(n));
                tx.commit();
            };
            const auto bulk = [&] { loadIn(false); };
            const auto replaceAndLoad = [&] { loadIn(true); };

            // Both store the same rows before either is timed.
            const QString check = QStringLiteral("SELECT COUNT(*), ROUND(SUM(PAYIN), 2), ROUND(SUM(FINAL_PAYOUT), 2), COUNT(DISTINCT CODE)"
                                                 " FROM %1 WHERE SETTNO = :S")
                                      .arg(table);
            clear();
            bulk();
            const Row want = *con.first(check, sett);
            clear();
            ours();
            const Row got = *con.first(check, sett);
            if (want.text(0).toLongLong() != n || got.text(0) != want.text(0) || got.text(1) != want.text(1) ||
                got.text(2) != want.text(2) || got.text(3) != want.text(3))
                throw DbError(QStringLiteral("the import stored %1 rows (%2, %3), the BulkLoader %4 (%5, %6)")
                                  .arg(got.text(0), got.text(1), got.text(2), want.text(0), want.text(1), want.text(2)));

            // Each timed import and replace-and-load finds the settlement's rows of the run before.
            out(QStringLiteral("Yardstick: DELETE of the settlement's %1 earlier rows, then the BulkLoader loading and checking"
                               " the same file into the same table, committed.")
                    .arg(n));
            std::vector<double> mine, loader, replaced;
            for (int r = 0; r < opts.runs(p); ++r) {
                mine.push_back(seconds(ours));
                replaced.push_back(seconds(replaceAndLoad));
                clear();
                loader.push_back(seconds(bulk));
            }
            clear();
            const double ratio = median(mine) / std::max(median(replaced), 1e-6);
            const double oldRatio = median(mine) / std::max(median(loader), 1e-6);
            out(QStringLiteral("DCFUNDSOBG import %1 s, replace and load %2 s (%3 rows), ratio %4; BulkLoader alone %5 s, ratio %6")
                    .arg(median(mine), 0, 'f', 3)
                    .arg(median(replaced), 0, 'f', 3)
                    .arg(n)
                    .arg(ratio, 0, 'f', 2)
                    .arg(median(loader), 0, 'f', 3)
                    .arg(oldRatio, 0, 'f', 2));
            if (opts.limit(p) > 0 && ratio > opts.limit(p)) {
                out(QStringLiteral("The import took more than %1 times the replace and load.").arg(opts.limit(p)));
                return 1;
            }
            return 0;
        });
}
