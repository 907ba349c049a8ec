// bench_clearing_member: times the clearing member's cash collateral file on the demo firm
// and prints each run as a ratio:
//   7-day run     Show of a week (staging of seven days, the file rows and the history),
//                 against one statement summing the ledger per party and segment up to the
//                 To date (target 3)
//   7-day / 1-day the week against a run of its last day (target 1.5)
// and the rows per second of the grid fill and upload CSV of --export-rows rows (target
// 100,000 rows per second).
//
//   bench_clearing_member (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                         [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//                         [--export-rows 200000] [--repeat 3] [--check]
//
// The demo data is created when the data source's client master is empty. With --check the
// exit status is 1 when a target is missed.
#include <QApplication>

#include "DemoSource.h"
#include "platform/db/Dialect.h"
#include "platform/ui/ReportGrid.h"
#include "weekly/clearing_member/ClearingMember.h"
#include "weekly/fin_bank/FinBankExport.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

// Read in its stored order on SQLite, as the run reads it.
const char* const kLedgerYardstick =
    "SELECT PARTY_CD, SEGMENT, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) FROM SYSADM.PARTYTRN%1 WHERE WDATE <= :T GROUP BY PARTY_CD, SEGMENT";

finbank::FinBankRequest weekOf(const QDate& from, const QDate& to)
{
    finbank::FinBankRequest r;
    r.from = from;
    r.to = to;
    r.fromText = from.toString(QStringLiteral("dd-MM-yyyy"));
    r.toText = to.toString(QStringLiteral("dd-MM-yyyy"));
    r.exchange = QStringLiteral("NSE");
    r.jaxmor = true;
    return r;
}

QString line(const QString& a, const QString& b, const QString& c, const QString& d)
{
    return QStringLiteral("%1 %2 %3 %4").arg(a, -16).arg(b, 9).arg(c, 10).arg(d, 7);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QCommandLineOption exportRows(QStringLiteral("export-rows"), QStringLiteral("Rows of the grid fill and upload file."),
                                        QStringLiteral("N"), QStringLiteral("200000"));
    const QCommandLineOption check(QStringLiteral("check"), QStringLiteral("Fail when a target is missed."));
    const QString what = QStringLiteral("Times the clearing member's cash collateral file against hand-written statements.");
    return runDemoBench<QApplication>(argc, argv, what, {exportRows, check}, [&](const QCommandLineParser& p, const DemoBenchOptions& o,
                                                                                 const ConnectInfo& ci) {
        auto db = openDemo(ci, p, o.demo);
        DemoSession bench(ci);
        Session& session = bench.session;
        bench.settings.setValue(QStringLiteral("Paths/ProgramFolder"), bench.dir.filePath(QStringLiteral("program")));
        const QDate to = demoAsOn(*db, p, o.demo);
        const QDate from = to.addDays(-6);
        out(QStringLiteral("%1: %2 accounts, %3 ledger rows, %4 collateral ledger rows, %5 to %6")
                .arg(engineName(ci.engine))
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong())
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYTRN")).toLongLong())
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.DEMATLGR_FO")).toLongLong())
                .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate)));

        Db& con = session.db();
        const auto yardstick = [&] {
            Result r = con.query(QString::fromLatin1(kLedgerYardstick).arg(dialect::fullScan(con.engine())), {{QStringLiteral("T"), to}});
            while (r.next()) {
            }
        };
        const finbank::FinBankParameters parameters;
        std::optional<finbank::LedgerFile> week;
        const auto runWeek = [&] { week = clearing::showCashCollateral(session, weekOf(from, to), parameters); };
        const auto runDay = [&] { clearing::showCashCollateral(session, weekOf(to, to), parameters); };
        yardstick();  // warm the cache
        runDay();

        std::vector<double> w, d, y;
        for (int i = 0; i < o.runs(p); ++i) {
            y.push_back(seconds(yardstick));
            d.push_back(seconds(runDay));
            w.push_back(seconds(runWeek));
        }
        const double ratio = median(w) / std::max(median(y), 1e-6), days = median(w) / std::max(median(d), 1e-6);
        out(line(QStringLiteral("run"), QStringLiteral("seconds"), QStringLiteral("against"), QStringLiteral("ratio")));
        out(line(QStringLiteral("7-day run"), QString::number(median(w), 'f', 3), QString::number(median(y), 'f', 3),
                 QString::number(ratio, 'f', 2)));
        out(line(QStringLiteral("7-day / 1-day"), QString::number(median(w), 'f', 3), QString::number(median(d), 'f', 3),
                 QString::number(days, 'f', 2)));
        if (!week) {
            out(QStringLiteral("Show stopped: %1").arg(bench.ui.messageTexts().join(QLatin1Char(' '))));
            return 1;
        }

        // Grid fill and upload CSV: the week's rows repeated up to the size asked for.
        finbank::LedgerFile file = *week;
        const size_t wanted = size_t(std::max(1, p.value(exportRows).toInt()));
        for (size_t i = 0; !week->rows.empty() && file.rows.size() < wanted; ++i) file.rows.push_back(week->rows[i % week->rows.size()]);
        const size_t rows = file.rows.size();
        ReportGrid grid;
        const double fill = seconds([&] { finbank::showInGrid(grid, file); });
        const double csv = seconds([&] { grid.exportToCsv(bench.dir.filePath(QStringLiteral("collateral.csv")), GridExport::upload()); });
        const double perSecond = double(rows) / std::max(fill + csv, 1e-6);
        out(QStringLiteral("export of %1 rows: grid %2 s, CSV %3 s, %4 rows/s (target 100000)")
                .arg(rows)
                .arg(fill, 0, 'f', 3)
                .arg(csv, 0, 'f', 3)
                .arg(qint64(perSecond)));
        const bool missed = ratio > 3 || days > 1.5 || perSecond < 100000;
        return p.isSet(check) && missed ? 1 : 0;
    });
}
