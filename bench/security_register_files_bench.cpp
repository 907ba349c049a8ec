// bench_security_register_files: times the register of securities written as one file per client
// ("Export(F7)": the client list, one register query ordered by client, a text file of 60
// lines a page for each client) at a chosen size, against one hand-written statement that
// returns the whole register in the same order; target: 3 times the statement plus 2 ms a
// file. The period is the financial year up to the as-on date.
//
//   bench_security_register_files (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                         [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd] [--repeat 3]
//                         [--max-ratio R]
#include <QDir>
#include <QTemporaryDir>

#include "DemoSource.h"
#include "registers/security_register/SecurityRegisterExport.h"
#include "registers/security_register/SecurityRegisterQuery.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    return runDemoBench(argc, argv, QStringLiteral("The per-client register of securities against one plain statement."), {},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        const QDate day = demoAsOn(*made, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        const int runs = o.runs(p);

        registers::SecurityRegisterOptions reg;
        reg.to = day;
        reg.from = QDate(day.month() >= 4 ? day.year() : day.year() - 1, 4, 1);
        QTemporaryDir folder;
        registers::RegisterFileOptions files;
        files.exportPath = folder.path();
        out(QStringLiteral("Period %1 to %2").arg(reg.from.toString(Qt::ISODate), reg.to.toString(Qt::ISODate)));

        const QString plain = QStringLiteral(
            "SELECT X.* FROM ("
            "SELECT '1' AS SLNO, D.DDATE, D.SCRIPCD, S.SH_NAME, D.SETTNO, NVL(D.DEBIT, 0) AS DEBIT, NVL(D.CREDIT, 0) AS CREDIT,"
            " D.SCROLLNO, D.ACNO, S.ISINCODE, D.CLIENTDP, D.CLIENTCD, P.PAR_NAME"
            " FROM SYSADM.DEMATLGR D JOIN SYSADM.SHAREMST S ON S.SH_CODE = D.SCRIPCD JOIN SYSADM.PARTYMST P ON P.PAR_CODE = D.CLIENTCD"
            " WHERE D.TRXTYPE = 'C' AND D.DDATE BETWEEN :F AND :T"
            " UNION ALL "
            "SELECT '0', :F, D.SCRIPCD, S.SH_NAME, NULL, 0, SUM(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0)), NULL, NULL, S.ISINCODE, NULL,"
            " D.CLIENTCD, P.PAR_NAME"
            " FROM SYSADM.DEMATLGR D JOIN SYSADM.SHAREMST S ON S.SH_CODE = D.SCRIPCD JOIN SYSADM.PARTYMST P ON P.PAR_CODE = D.CLIENTCD"
            " WHERE D.TRXTYPE = 'C' AND D.DDATE < :F GROUP BY D.CLIENTCD, P.PAR_NAME, D.SCRIPCD, S.SH_NAME, S.ISINCODE"
            " HAVING SUM(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0)) <> 0"
            ") X ORDER BY X.CLIENTCD, X.SH_NAME, X.SLNO, X.DDATE");
        const Binds binds{{QStringLiteral("F"), reg.from}, {QStringLiteral("T"), reg.to}};

        std::vector<double> run, yard;
        qint64 written = 0, rows = 0;
        for (int i = 0; i < runs; ++i) {
            run.push_back(seconds([&] { registers::exportSecurityRegister(s, reg, files); }));
            written = qint64(QDir(folder.path()).entryList(QDir::Files).size());
            yard.push_back(seconds([&] { rows = readRows(db.query(plain, binds)); }));
        }
        const double a = median(run), b = median(yard), allowed = 3 * b + 0.002 * double(written);
        out(QStringLiteral("  yardstick: one hand-written statement returning the whole register in the same order"));
        out(QStringLiteral("per-client export: %1 files, %2 register rows: %3 s against %4 s, ratio %5"
                           " (target 3 plus 2 ms a file: %6 s)")
                .arg(written)
                .arg(rows)
                .arg(a, 0, 'f', 3)
                .arg(b, 0, 'f', 3)
                .arg(a / std::max(b, 1e-6), 0, 'f', 2)
                .arg(allowed, 0, 'f', 3));
        const bool over = a > allowed;
        return over && o.limit(p) > 0 ? 1 : 0;
    });
}
