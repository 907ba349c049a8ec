// bench_clearing_member: times the clearing member's cash collateral file on the demo firm
// and prints each run as a ratio:
//   7-day run     Show of a week (staging of seven days, the file rows and the history),
//                 against its yardstick (target 3): the ledger summed per party and segment up
//                 to the To date into a work table, those sums times the week's days written as
//                 the run's staged rows into a table of FIN_EN_ZRV's layout and index and as its
//                 file rows into one of VEVEVED_WEEKLY's, as many as the run left for the week,
//                 each after a DELETE of the week, committed, and the file rows read back in order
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
#include "platform/db/Ddl.h"
#include "platform/db/Dialect.h"
#include "platform/ui/ReportGrid.h"
#include "weekly/clearing_member/ClearingMember.h"
#include "weekly/clearing_member/ClearingTables.h"
#include "weekly/fin_bank/FinBankExport.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

// Read in its stored order on SQLite, as the run reads it.
const char* const kLedgerYardstick =
    "SELECT PARTY_CD, SEGMENT, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) AS BAL FROM SYSADM.PARTYTRN%1 WHERE WDATE <= :T GROUP BY PARTY_CD, SEGMENT";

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

// The tables the week's Show leaves rows in per day: the staged values and the file's history.
const std::vector<const OwnTable*> kStagedTables = {&clearing::kFinEnZrv, &clearing::kTfinEnZrv, &clearing::kFdrEnZrv,
                                                    &clearing::kBgEnZrv, &clearing::kStockEnZrv};
const char* const kWeeklyRows = "SELECT COUNT(*) FROM SYSADM.VEVEVED_WEEKLY WHERE WDATE BETWEEN :F AND :T AND (EXCH IS NULL OR EXCH NOT IN ('MCX', 'NCDEX'))";
const char* const kHandStaged = "BENCH_CM_STAGED";
const char* const kHandWeekly = "BENCH_CM_WEEKLY";

void makeCopy(Db& db, const char* name, const OwnTable& like, const QStringList& indexColumns)
{
    ddl::dropTable(db, QStringLiteral("SYSADM"), QLatin1String(name));
    ddl::createTable(db, QStringLiteral("SYSADM"), QLatin1String(name), QLatin1String(like.layout));
    ddl::createIndex(db, QStringLiteral("SYSADM"), QLatin1String(name) + QStringLiteral("_IX1"), QLatin1String(name), indexColumns);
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
        const Binds week7{{QStringLiteral("F"), from}, {QStringLiteral("T"), to}};
        const finbank::FinBankParameters parameters;
        std::optional<finbank::LedgerFile> week;
        // The last week's file goes before the next is made: two are never held at once.
        const auto runWeek = [&] {
            week.reset();
            week = clearing::showCashCollateral(session, weekOf(from, to), parameters);
        };
        const auto runDay = [&] { clearing::showCashCollateral(session, weekOf(to, to), parameters); };
        readRows(con.query(QString::fromLatin1(kLedgerYardstick).arg(dialect::fullScan(con.engine())), week7));  // warm the cache
        runDay();
        runWeek();

        // What a run left for its days: its staged rows and its file rows.
        const auto leftRows = [&](const Binds& days) {
            QStringList counts;
            for (const OwnTable* t : kStagedTables)
                counts << QStringLiteral("(SELECT COUNT(*) FROM SYSADM.%1 WHERE WDATE BETWEEN :F AND :T)").arg(QLatin1String(t->name));
            return std::pair{con.scalar(QStringLiteral("SELECT ") + counts.join(QStringLiteral(" + ")), days).toLongLong(),
                             con.scalar(QLatin1String(kWeeklyRows), days).toLongLong()};
        };
        const Binds day1{{QStringLiteral("F"), to}, {QStringLiteral("T"), to}};
        const auto [staged, fileRows] = leftRows(week7);
        const auto [dayStaged, dayFileRows] = leftRows(day1);
        makeCopy(con, kHandStaged, clearing::kFinEnZrv, {QStringLiteral("WDATE"), QStringLiteral("CODE")});
        makeCopy(con, kHandWeekly, clearing::kVevevedWeekly, {QStringLiteral("WDATE"), QStringLiteral("PAR_CODE")});
        const qint64 sums = readRows(con.query(QString::fromLatin1(kLedgerYardstick).arg(dialect::fullScan(con.engine())), week7));
        // Each day from `first` to the To date as many times as the larger of the two writes takes.
        const auto makeKeys = [&](const char* keys, const QDate& first, qint64 rows) {
            const qint64 n = first.daysTo(to) + 1;
            const qint64 copies = std::max<qint64>(1, (rows + sums * n - 1) / std::max<qint64>(1, sums * n));
            ddl::dropTempTable(con, QLatin1String(keys));
            ddl::createTempTable(con, QLatin1String(keys), QStringLiteral("WDATE DATE, K NUMBER"));
            auto b = con.bulkInsert(QLatin1String(keys), {QStringLiteral("WDATE"), QStringLiteral("K")});
            for (QDate d = first; d <= to; d = d.addDays(1))
                for (qint64 c = 0; c < copies; ++c) b->add({d, c});
            b->finish();
        };
        makeKeys("BENCH_KEYS", from, std::max(staged, fileRows));
        makeKeys("BENCH_KEYS1", to, std::max(dayStaged, dayFileRows));
        const auto handWork = [&](const char* keys, const Binds& days, qint64 stagedRows, qint64 weeklyRows) {
            Binds binds = days;
            binds.push_back({QStringLiteral("N"), stagedRows});
            binds.push_back({QStringLiteral("W"), weeklyRows});
            Transaction tx(con);
            ddl::dropTempTable(con, QStringLiteral("BENCH_SUMS"));
            ddl::createTempTableAs(con, QStringLiteral("BENCH_SUMS"),
                                   QString::fromLatin1(kLedgerYardstick).arg(dialect::fullScan(con.engine())), days);
            con.exec(QStringLiteral("DELETE FROM SYSADM.%1 WHERE WDATE BETWEEN :F AND :T").arg(QLatin1String(kHandStaged)), days);
            con.exec(QStringLiteral("INSERT INTO SYSADM.%1 (WDATE, EXCH, CODE, VALUE) SELECT K.WDATE, SUBSTR(L.SEGMENT, 1, 10),"
                                    " SUBSTR(L.PARTY_CD, 1, 20), ROUND(L.BAL, 2) FROM BENCH_SUMS L CROSS JOIN %2 K LIMIT :N")
                         .arg(QLatin1String(kHandStaged), QLatin1String(keys)),
                     binds);
            con.exec(QStringLiteral("DELETE FROM SYSADM.%1 WHERE WDATE BETWEEN :F AND :T").arg(QLatin1String(kHandWeekly)), days);
            con.exec(QStringLiteral("INSERT INTO SYSADM.%1 (UCC_CODE, PAR_CODE, PAR_NAME, ITAXNO, WDATE, EXCH, ACTYPE, BAL, FDR, BG, GSEC,"
                                    " EQ, MF, CORP, SEC) SELECT L.PARTY_CD, L.PARTY_CD, L.PARTY_CD, NULL, K.WDATE, SUBSTR(L.SEGMENT, 1, 10),"
                                    " 'C', ROUND(L.BAL, 2), 0, 0, 0, 0, 0, 0, 0 FROM BENCH_SUMS L CROSS JOIN %2 K LIMIT :W")
                         .arg(QLatin1String(kHandWeekly), QLatin1String(keys)),
                     binds);
            tx.commit();
            readRows(con.query(QStringLiteral("SELECT WDATE, UCC_CODE, PAR_NAME, ITAXNO, ACTYPE, EXCH, BAL, BG, FDR, GSEC, EQ, MF, CORP, SEC"
                                              " FROM SYSADM.%1 WHERE WDATE BETWEEN :F AND :T ORDER BY WDATE, EXCH, UCC_CODE, ACTYPE, PAR_CODE")
                                   .arg(QLatin1String(kHandWeekly)),
                               days));
        };
        const auto yardstick = [&] { handWork("BENCH_KEYS", week7, staged, fileRows); };
        const auto dayYardstick = [&] { handWork("BENCH_KEYS1", day1, dayStaged, dayFileRows); };
        out(QStringLiteral("yardstick: the ledger summed per party and segment up to the To date (%1 sums, read in stored order) into"
                           " a work table, times the week's days: %2 rows (what the week staged) into a table of FIN_EN_ZRV's layout"
                           " and index and %3 rows (its file rows) into one of VEVEVED_WEEKLY's, each after a DELETE of the week,"
                           " committed; then those file rows read back in date and code order")
                .arg(sums)
                .arg(staged)
                .arg(fileRows));

        std::vector<double> w, d, y, y1;
        for (int i = 0; i < o.runs(p); ++i) {
            y.push_back(seconds(yardstick));
            y1.push_back(seconds(dayYardstick));
            d.push_back(seconds(runDay));
            w.push_back(seconds(runWeek));
        }
        const double ratio = median(w) / std::max(median(y), 1e-6), days = median(w) / std::max(median(d), 1e-6);
        out(line(QStringLiteral("run"), QStringLiteral("seconds"), QStringLiteral("against"), QStringLiteral("ratio")));
        out(line(QStringLiteral("7-day run"), QString::number(median(w), 'f', 3), QString::number(median(y), 'f', 3),
                 QString::number(ratio, 'f', 2)));
        out(line(QStringLiteral("7-day / 1-day"), QString::number(median(w), 'f', 3), QString::number(median(d), 'f', 3),
                 QString::number(days, 'f', 2)));
        // For comparison: the yardstick of the week against that of its last day.
        out(QStringLiteral("  the yardstick's own 7-day / 1-day: %1 s against %2 s (%3 and %4 rows), %5")
                .arg(median(y), 0, 'f', 3)
                .arg(median(y1), 0, 'f', 3)
                .arg(dayStaged)
                .arg(dayFileRows)
                .arg(median(y) / std::max(median(y1), 1e-6), 0, 'f', 2));
        if (!week) {
            out(QStringLiteral("Show stopped: %1").arg(bench.ui.messageTexts().join(QLatin1Char(' '))));
            return 1;
        }

        // Grid fill and upload CSV: the week's rows repeated up to the size asked for. The file
        // is taken over: the grid then holds its rows, and nothing else does.
        finbank::LedgerFile file = std::move(*week);
        week.reset();
        const size_t wanted = size_t(std::max(1, p.value(exportRows).toInt()));
        const size_t made = file.rows.size();
        for (size_t i = 0; made > 0 && file.rows.size() < wanted; ++i) file.rows.push_back(file.rows[i % made]);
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
        for (const char* t : {kHandStaged, kHandWeekly}) ddl::dropTable(con, QStringLiteral("SYSADM"), QLatin1String(t));
        const bool missed = ratio > 3 || days > 1.5 || perSecond < 100000;
        return p.isSet(check) && missed ? 1 : 0;
    });
}
