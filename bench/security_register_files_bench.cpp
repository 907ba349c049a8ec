// bench_security_register_files: times the register of securities written as one file per client
// ("Export(F7)": the client list, one register query ordered by client, a text file of 60
// lines a page for each client) at a chosen size, against a yardstick that does the same work
// by hand: one statement returning the whole register in the same order, then a minimal
// writer putting the run's bytes into as many files (MinimalWriter.h); target 2. The period
// is the financial year up to the as-on date.
//
//   bench_security_register_files (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                         [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd] [--repeat 3]
//                         [--max-ratio R]
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "DemoSource.h"
#include "MinimalWriter.h"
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
        QTemporaryDir folder, scratch;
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

        std::vector<double> run, statement, writer, yard;
        qint64 written = 0, rows = 0;
        FileList listed;
        for (int i = 0; i < runs; ++i) {
            // Each run writes its files new, as the minimal writer does: replacing the files of
            // the run before would also free them.
            for (const QString& name : QDir(folder.path()).entryList(QDir::Files)) QFile::remove(QDir(folder.path()).filePath(name));
            run.push_back(seconds([&] { registers::exportSecurityRegister(s, reg, files); }));
            listed = listFiles(folder.path(), QStringLiteral("*"));
            written = qint64(listed.names.size());
            statement.push_back(seconds([&] { rows = readRows(db.query(plain, binds)); }));
            writer.push_back(minimalWriter(listed, scratch.path()));
            yard.push_back(statement.back() + writer.back());
        }
        const double a = median(run), b = median(yard), ratio = a / std::max(b, 1e-6);
        out(QStringLiteral("  yardstick: one hand-written statement returning the whole register in the same order, and then"));
        out(QStringLiteral("  ") + minimalWriterLine(listed));
        out(QStringLiteral("per-client export: %1 files, %2 register rows: %3 s against %4 s (statement %5 s, minimal writer %6 s),"
                           " ratio %7 (target 2)")
                .arg(written)
                .arg(rows)
                .arg(a, 0, 'f', 3)
                .arg(b, 0, 'f', 3)
                .arg(median(statement), 0, 'f', 3)
                .arg(median(writer), 0, 'f', 3)
                .arg(ratio, 0, 'f', 2));
        const bool over = ratio > 2;
        return over && o.limit(p) > 0 ? 1 : 0;
    });
}
