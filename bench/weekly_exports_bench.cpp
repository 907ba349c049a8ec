// bench_weekly_exports: times the exports of the Export Reports screen for one quarter and
// prints each as a ratio to the same work done by one hand-written statement, measured in
// the same run:
//   fund ledger          : opening sums, period rows and a running balance, read whole
//   movement statement   : the securities ledger's opening sums and period rows with their
//                          masters in the file's order, and the run's file written by a
//                          minimal writer (MinimalWriter.h)
//   bank books           : one select of the bank accounts' rows
//   shortage import      : the bulk loader loading the same file into the same table
// and the memory the fund ledger takes above what the program held before it.
//
//   bench_weekly_exports (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                        [--clients 200000] [--ledger-rows 20000000] [--from yyyy-MM-dd]
//                        [--to yyyy-MM-dd] [--shortage-lines 100000] [--repeat 3] [--max-ratio R]
//
// --sqlite / --postgres name a data source that is kept: the demo data is created there
// when its client master is empty. --engine makes a throwaway data source (PostgreSQL: a
// new database on the server that TAMVEX_PG names). With --max-ratio the exit status is 1
// when an export takes longer than that many times its statement.
#include <QFile>
#include <QFileInfo>
#include <time.h>

#include "DemoSource.h"
#include "MinimalWriter.h"
#include "core/session/Session.h"
#include "platform/db/BulkLoader.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "weekly/exports/BankBook.h"
#include "weekly/exports/ExportReportsTables.h"
#include "weekly/exports/FundLedger.h"
#include "weekly/exports/HoldingParameters.h"
#include "weekly/exports/MovementStatement.h"
#include "weekly/exports/Shortage.h"

using namespace tamvex;
using bench::out;
using bench::seconds;

namespace {

// CPU seconds of this process (all its threads).
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Resident memory of the process in kB: now (VmRSS) or its peak (VmHWM).
qint64 memoryKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return 0;
}
// Sets the peak back to the current size (Linux).
void resetPeakMemory()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

qint64 readAll(Result r)
{
    qint64 n = 0;
    while (r.next()) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("First day of the period."), QStringLiteral("yyyy-MM-dd"),
                                  QStringLiteral("2026-10-01"));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("Last day of the period."), QStringLiteral("yyyy-MM-dd"),
                                QStringLiteral("2026-12-31"));
    const QCommandLineOption lines(QStringLiteral("shortage-lines"), QStringLiteral("Lines of the shortage file."),
                                   QStringLiteral("L"), QStringLiteral("100000"));
    const QString what = QStringLiteral("Times the Export Reports exports against hand-written statements.");
    return bench::runDemoBench(argc, argv, what, {from, to, lines}, [&](const QCommandLineParser& p, const bench::DemoBenchOptions& opts,
                                                                       const ConnectInfo& ci) {
        auto db = bench::openDemo(ci, p, opts.demo);
        bench::DemoSession demo(ci);
        Session& session = demo.session;
        QTemporaryDir work;
        demo.settings.setValue(QStringLiteral("Paths/ProgramFolder"), work.filePath(QStringLiteral("program")));
        exports::ensureExportReportsTables(session);
        const QString folder = session.programFolder();
        Db& con = session.db();
        const QDate first = QDate::fromString(p.value(from), Qt::ISODate);
        const QDate last = QDate::fromString(p.value(to), Qt::ISODate);
        const int runs = opts.runs(p);
        const double limit = opts.limit(p);
        bool tooSlow = false;
        const QString scan = dialect::fullScan(con.engine());
        const Binds period = {{QStringLiteral("F"), first}, {QStringLiteral("T"), last}};
        out(QStringLiteral("%1: %2 ledger rows, %3 securities ledger rows, period %4 to %5")
                .arg(tamvex::engineName(ci.engine))
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYTRN")).toLongLong())
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.DEMATLGR")).toLongLong())
                .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate)));

        // Seconds inside a timed statement that are not its work (the minimal writer reading
        // the pieces of the file it copies); taken off its time and its CPU time.
        double untimed = 0;
        auto compare = [&](const char* name, const std::function<void()>& statement, const std::function<void()>& export_) {
            statement();  // warm the cache
            std::vector<double> s, e, sc, ec;
            for (int i = 0; i < runs; ++i) {
                double c = cpuSeconds();
                untimed = 0;
                s.push_back(seconds(statement) - untimed);
                sc.push_back(cpuSeconds() - c - untimed);
                c = cpuSeconds();
                e.push_back(seconds(export_));
                ec.push_back(cpuSeconds() - c);
            }
            const double ratio = bench::median(e) / std::max(bench::median(s), 1e-6);
            // On SQLite the whole work is this process's: its CPU time is less disturbed by a
            // busy machine than the clock.
            const QString cpu = ci.engine == Engine::Sqlite
                                    ? QStringLiteral(" (CPU %1 s / %2 s, ratio %3)")
                                          .arg(bench::median(ec), 0, 'f', 3)
                                          .arg(bench::median(sc), 0, 'f', 3)
                                          .arg(bench::median(ec) / std::max(bench::median(sc), 1e-6), 0, 'f', 2)
                                    : QString();
            out(QStringLiteral("  %1: %2 s, statement %3 s, ratio %4%5")
                    .arg(QLatin1String(name), 22)
                    .arg(bench::median(e), 0, 'f', 3)
                    .arg(bench::median(s), 0, 'f', 3)
                    .arg(ratio, 0, 'f', 2)
                    .arg(cpu));
            if (limit > 0 && ratio > limit) tooSlow = true;
        };

        // Fund ledger.
        // The ledger's lines with the columns the file shows: the opening sums and the
        // period's rows, each with the client's master values and its running balance.
        const QString ledgerStatement = QStringLiteral(
            "SELECT NVL(a.SHORTNM, a.PAR_CODE), a.PAR_CODE, a.PAR_NAME, a.ITAXNO, x.WDATE, x.VALUE_DATE, x.EXCHANGE,"
            " x.SEGMENT, x.SETTNO, x.BILLNO, x.NARR, x.DEBIT, x.CREDIT, SUM(x.NET) OVER (PARTITION BY x.PARTY_CD"
            " ORDER BY x.WDATE, x.FLAG ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)"
            " FROM (SELECT PARTY_CD, :F AS WDATE, :F AS VALUE_DATE, NULL AS EXCHANGE, NULL AS SEGMENT, NULL AS SETTNO,"
            " 'OP' AS BILLNO, 'Opening Bal' AS NARR, NULL AS DEBIT, NULL AS CREDIT, 1 AS FLAG,"
            " SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) AS NET FROM SYSADM.PARTYTRN%1 WHERE WDATE < :F GROUP BY PARTY_CD"
            " UNION ALL SELECT PARTY_CD, WDATE, VALUE_DATE, EXCHANGE, SEGMENT, SETTNO, BILLNO, NARR, DEBIT, CREDIT, 2,"
            " NVL(CREDIT, 0) - NVL(DEBIT, 0) FROM SYSADM.PARTYTRN WHERE WDATE BETWEEN :F AND :T) x"
            " JOIN SYSADM.PARTYMST a ON a.PAR_CODE = x.PARTY_CD ORDER BY x.PARTY_CD, x.WDATE, x.FLAG").arg(scan);
        exports::FundLedgerOptions ledger;
        ledger.from = first;
        ledger.to = last;
        compare("fund ledger", [&] { readAll(con.query(ledgerStatement, period)); },
                [&] { exports::writeFundLedger(session, ledger, folder); });
        // The memory a run takes above what the program held before it.
        auto memory = [&](const char* name, const std::function<void()>& run, const QString& file) {
            const qint64 before = memoryKb("VmRSS:");
            resetPeakMemory();
            run();
            out(QStringLiteral("  %1: %2 MB above the %3 MB held before, file %4 MB")
                    .arg(QLatin1String(name), 22)
                    .arg(double(std::max<qint64>(0, memoryKb("VmHWM:") - before)) / 1024, 0, 'f', 1)
                    .arg(double(before) / 1024, 0, 'f', 1)
                    .arg(double(QFileInfo(QDir(folder).filePath(file)).size()) / 1048576, 0, 'f', 1));
        };
        memory("fund ledger memory", [&] { exports::writeFundLedger(session, ledger, folder); },
               QString::fromLatin1(exports::kFundLedgerFile));

        // Securities movement statement.
        // The lines' data by the plainest statement: each client's non-zero opening sums of its
        // scrips and the period's ledger rows, with the client's and the scrip's master values,
        // in the file's order of client, ISIN and date (the run sums the running balance itself).
        const QString dematStatement = QStringLiteral(
            "SELECT x.CLIENTCD, NVL(p.SHORTNM, p.PAR_CODE), p.PAR_NAME, p.ITAXNO, p.POAFLAG, sh.ISINCODE, sh.SH_SYMBOL, x.DDATE,"
            " x.SETTNO, x.SCROLLNO, x.DPCODE, x.ACNO, x.DEBIT, x.CREDIT"
            " FROM (SELECT CLIENTCD, SCRIPCD, :F AS DDATE, NULL AS SETTNO, 'OPEN' AS SCROLLNO, NULL AS DPCODE, NULL AS ACNO,"
            " SUM(NVL(DEBIT, 0)) AS DEBIT, SUM(NVL(CREDIT, 0)) AS CREDIT, 1 AS FLAG FROM SYSADM.DEMATLGR%1"
            " WHERE TRXTYPE = 'C' AND DDATE < :F GROUP BY CLIENTCD, SCRIPCD HAVING SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) <> 0"
            " UNION ALL SELECT CLIENTCD, SCRIPCD, DDATE, SETTNO, SCROLLNO, DPCODE, ACNO, DEBIT, CREDIT, 2"
            " FROM SYSADM.DEMATLGR WHERE DDATE BETWEEN :F AND :T) x"
            " JOIN SYSADM.SHAREMST sh ON sh.SH_CODE = x.SCRIPCD JOIN SYSADM.PARTYMST p ON p.PAR_CODE = x.CLIENTCD"
            " ORDER BY x.CLIENTCD, sh.ISINCODE, x.DDATE, x.FLAG").arg(scan);
        exports::MovementStatementOptions ros;
        ros.from = first;
        ros.to = last;
        if (const auto params = exports::loadHoldingParameters(session)) ros.accounts = *params;
        // The run writes one file: its yardstick also writes the same bytes, as a minimal writer.
        const QString rosName = exports::movementStatementFileName(ros);
        memory("movement memory", [&] { exports::writeMovementStatement(session, ros, folder); }, rosName);
        const QString rosFile = QDir(folder).filePath(rosName);
        const qint64 ledgerLines = readAll(con.query(dematStatement, period));
        out(QStringLiteral("  movement yardstick: the opening sums and the period's rows of the securities ledger (%1 rows) with"
                           " their masters in the file's order, then the run's file (%2 MB) written by a minimal writer:"
                           " open, write 8 MB at a time (the reading of each piece untimed), close, one sync")
                .arg(ledgerLines)
                .arg(double(QFileInfo(rosFile).size()) / 1e6, 0, 'f', 1));
        compare("movement statement", [&] {
                    readAll(con.query(dematStatement, period));
                    bench::minimalWriterStreamed(rosFile, folder, untimed);
                },
                [&] { exports::writeMovementStatement(session, ros, folder); });

        // Bank books.
        const QStringList banks = exports::bankBookAccounts(session, {});
        const QString bankStatement = QStringLiteral(
            "SELECT b.PARTY_CD, b.WDATE, b.REALDATE, b.ETAX_CLIENT, b.NARR, b.BILLNO, b.SETTNO, b.CHQNO, b.DEBIT, b.CREDIT"
            " FROM SYSADM.PARTYTRN b JOIN SYSADM.PARTYMST m ON m.PAR_CODE = b.PARTY_CD"
            " WHERE m.GROUPLEVEL1 = 'Bank Accounts' AND b.WDATE <= :T ORDER BY b.PARTY_CD, b.WDATE");
        exports::BankBookOptions bank;
        bank.from = first;
        bank.to = last;
        compare("bank books", [&] { readAll(con.query(bankStatement, period)); },
                [&] { exports::writeBankBooks(session, banks, bank, folder); });

        // Shortage import.
        const QString list = QDir(folder).filePath(QStringLiteral("shortage.csv"));
        {
            QFile f(list);
            if (!f.open(QIODevice::WriteOnly)) throw DbError(QStringLiteral("Cannot write %1").arg(list));
            f.write("SETTNO,CLIENTCD,SCRIPCD,SHORTQTY,CCAUCTION,CCCLOSEOUT,INTERALSHORTAGE,RECOTYPE\r\n");
            const int n = p.value(lines).toInt();
            for (int i = 0; i < n; ++i)
                f.write(QStringLiteral("NG2026%1,C%2,%3,%4,0,0,%5,1\r\n")
                            .arg(i % 250 + 1, 3, 10, QLatin1Char('0'))
                            .arg(i % 200000 + 1, 6, 10, QLatin1Char('0'))
                            .arg(100001 + i % 400)
                            .arg((i % 7 - 3) * 25)
                            .arg(i % 11)
                            .toLatin1());
        }
        BulkLoadOptions load;
        load.owner = QStringLiteral("SYSADM");
        load.table = QStringLiteral("PAYIN_PAYOUT_IMP");
        for (const char* c : {"SETTNO", "CLIENT", "SCRIPCD", "QTY", "CCAUCTION", "CCCLOSEOUT", "INTERALSHORTAGE", "RECOTYPE"})
            load.fields.emplace_back(QString::fromLatin1(c));
        load.skip = 1;
        load.truncate = true;
        out(QStringLiteral("  shortage yardstick: the BulkLoader emptying the table, loading and checking the same %1 lines"
                           " into it, committed")
                .arg(p.value(lines)));
        compare("shortage import", [&] { BulkLoader(con, load).load(list); },
                [&] { exports::importShortageFile(session, list); });
        return tooSlow ? 1 : 0;
    });
}
