// bench_balance_report: the balance reporting runs of one date on the demo firm, each as a
// ratio to the work done by plain statements:
//   - Calc (ratio allocation and bank split) against one INSERT ... SELECT of each client's
//     share per active segment (target 3);
//   - Kavro's Calc against one INSERT ... SELECT of the clients' balances (target 3);
//   - the repledge import of a file of --rplg-lines lines against the bulk loader loading the
//     same file into a plain table (target 2);
//   - Exp(Format) against its selection read to the end (target 2).
//
//   bench_balance_report (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                        [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//                        [--rplg-lines 200000] [--repeat 3] [--check]
#include <QTextStream>

#include "DemoSource.h"
#include "balance_report/allocation/PledgeShortfall.h"
#include "balance_report/allocation/RatioAllocation.h"
#include "balance_report/files/AllocationFile.h"
#include "balance_report/files/RepledgeImport.h"
#include "balance_report/masters/BalanceMasters.h"
#include "balance_report/tables/BalanceTables.h"
#include "core/schema/ClearingImportTables.h"
#include "core/schema/TempTable.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/BulkLoader.h"
#include "platform/db/Ddl.h"
#include "supervision/TableCreate.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

// The date's inputs: balances, registrations of every client in CM and FO, the masters and
// the broker's cash.
void fillDate(Session& s, const QDate& day)
{
    Db& db = s.db();
    TABLECREATE(s);
    for (const OwnTable* t : {&balance::kEnBalRatio, &balance::kEnBalRatioCl, &balance::kEnBalMst, &kUccCode, &daily::kCashAllocate,
                              &daily::kSelfCc, &balance::kEnPeakFinalN})
        ensureTable(s, *t);
    Transaction tx(db);
    const Binds d{{QStringLiteral("D"), day}};
    for (const char* sql : {"DELETE FROM SYSADM.DRCRCODE WHERE WDATE = :D", "DELETE FROM SYSADM.DRCRCODE_REAL WHERE WDATE = :D",
                            "DELETE FROM SYSADM.UCC_CODE WHERE TDATE = :D",
                            "DELETE FROM SYSADM.CASH_ALLOCATE WHERE WDATE = :D"})
        db.exec(QString::fromLatin1(sql), d);
    db.exec(QStringLiteral("INSERT INTO SYSADM.DRCRCODE (WDATE, CODE, BAL) SELECT :D, PARTY_CD, ROUND(SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)), 2)"
                           " FROM SYSADM.PARTYTRN WHERE WDATE <= :D GROUP BY PARTY_CD"),
            d);
    db.exec(QStringLiteral("INSERT INTO SYSADM.DRCRCODE_REAL (WDATE, CODE, BAL) SELECT WDATE, CODE, BAL FROM SYSADM.DRCRCODE WHERE WDATE = :D"), d);
    for (const char* seg : {"CM", "FO"})
        db.exec(QStringLiteral("INSERT INTO SYSADM.UCC_CODE (CODE, TDATE, SEG, ACTIVE) SELECT PAR_CODE, :D, '%1', 'Y' FROM SYSADM.PARTYMST"
                               " WHERE GROUPLEVEL1 LIKE 'Sun%'")
                    .arg(QLatin1String(seg)),
                d);
    db.exec(QStringLiteral("DELETE FROM SYSADM.EN_BAL_RATIO"));
    db.exec(QStringLiteral("INSERT INTO SYSADM.EN_BAL_RATIO (EXC, BAL_RATIO) VALUES ('CM', 60)"));
    db.exec(QStringLiteral("INSERT INTO SYSADM.EN_BAL_RATIO (EXC, BAL_RATIO) VALUES ('FO', 40)"));
    db.exec(QStringLiteral("DELETE FROM SYSADM.EN_BALMST"));
    db.exec(QStringLiteral("INSERT INTO SYSADM.EN_BALMST (EXCH, CODE, CHRG) SELECT 'CM', PAR_CODE, 1000 FROM SYSADM.PARTYMST"
                           " WHERE GROUPLEVEL1 LIKE 'Sun%' AND SUBSTR(PAR_CODE, -1, 1) = '7'"));
    db.exec(QStringLiteral("INSERT INTO SYSADM.CASH_ALLOCATE (WDATE, CM_CASH, FO_CASH, BANKBALANCE) VALUES (:D, 500000000, 300000000, 75000000)"), d);
    if (!db.first(QStringLiteral("SELECT 1 FROM SYSADM.SELFCC WHERE EXCHANGE = 'CM'")))
        db.exec(QStringLiteral("INSERT INTO SYSADM.SELFCC (EXCHANGE, MEMID) VALUES ('CM', '12345')"));
    db.exec(QStringLiteral("UPDATE SYSADM.SELFCC SET MEMID = '12345' WHERE MEMID IS NULL"));
    tx.commit();
    for (const char* t : {"DRCRCODE", "DRCRCODE_REAL", "UCC_CODE", "EN_BALMST", "EN_BAL_RATIO", "CASH_ALLOCATE"})
        ddl::analyze(db, QStringLiteral("SYSADM"), QString::fromLatin1(t));
}

// A layout-I repledge file of `lines` lines over the clients' codes.
QString writeRepledgeFile(Db& db, const QString& folder, int lines)
{
    QStringList codes;
    for (const Row& r : db.rows(QStringLiteral("SELECT SHORTNM FROM SYSADM.PARTYMST WHERE SHORTNM IS NOT NULL ORDER BY PAR_CODE")))
        codes << r.text(0);
    const QString path = QDir(folder).filePath(QStringLiteral("rplg.csv"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QTextStream o(&f);
    for (int i = 0; i < lines; ++i)
        o << codes[i % codes.size()] << ',' << (i % 997) << '.' << (i % 100) << ',' << i % 5000 << ',' << i % 7000 << ',' << (i % 9000) + 1000
          << "\r\n";
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption lines{QStringLiteral("rplg-lines"), QStringLiteral("Lines of the repledge file."), QStringLiteral("N"),
                                   QStringLiteral("200000")};
    const QCommandLineOption check{QStringLiteral("check"), QStringLiteral("Exit 1 when a target is missed.")};
    return runDemoBench(argc, argv, QStringLiteral("The balance reporting runs against plain statements."), {lines, check},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        const QDate day = demoAsOn(*made, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        fillDate(s, day);
        const int runs = o.runs(p);
        bool over = false;
        const auto report = [&](const char* what, double run, double yardstick, double target) {
            out(QStringLiteral("%1: %2 s against %3 s, ratio %4 (target %5)")
                    .arg(QLatin1String(what))
                    .arg(run, 0, 'f', 3)
                    .arg(yardstick, 0, 'f', 3)
                    .arg(run / std::max(yardstick, 1e-6), 0, 'f', 2)
                    .arg(target));
            if (run > target * yardstick) over = true;
        };
        // `runs` times: the run, then (untimed) `between`, then the yardstick; the medians reported.
        const auto compare = [&](const char* what, double target, const std::function<void()>& run,
                                 const std::function<void()>& between, const std::function<void()>& yardstick) {
            std::vector<double> a, b;
            for (int i = 0; i < runs; ++i) {
                a.push_back(seconds(run));
                between();
                b.push_back(seconds(yardstick));
            }
            report(what, median(a), median(b), target);
        };
        out(QStringLiteral("Date %1, %2 client balances").arg(day.toString(Qt::ISODate))
                .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.DRCRCODE WHERE WDATE = :D"), {{QStringLiteral("D"), day}}).toLongLong()));

        // Calc against one statement of each client's share per active segment.
        out(QStringLiteral("  yardstick: one INSERT ... SELECT of each client's share per active segment"));
        compare(
            "Calc", 3,
            [&] {
                balance::RatioInputs in;
                in.date = day;
                in.mtmT1 = day;
                in.ledgerTable = QStringLiteral("DRCRCODE");
                in.memberId = QStringLiteral("12345");
                balance::showdata_SUMV(s, in);
            },
            [&] {
                ddl::dropTempTable(db, QStringLiteral("WK_BENCH_SHARE"));
                ddl::createTempTable(db, QStringLiteral("WK_BENCH_SHARE"),
                                     QStringLiteral("EXCH VARCHAR2(10), CODE VARCHAR2(25), ALLO NUMBER(14,2)"));
            },
            [&] {
                // Hashed, as the Calc joins them (the server misjudges the registrations met).
                Transaction tx(db);
                if (db.engine() == Engine::Postgres) db.exec(QStringLiteral("SET LOCAL enable_nestloop = off"));
                db.exec(QStringLiteral("INSERT INTO WK_BENCH_SHARE (EXCH, CODE, ALLO) SELECT R.EXC, L.CODE, ROUND(L.BAL * R.BAL_RATIO / 100.0, 2)"
                                       " FROM SYSADM.DRCRCODE L JOIN SYSADM.PARTYMST P ON P.PAR_CODE = L.CODE"
                                       " CROSS JOIN SYSADM.EN_BAL_RATIO R WHERE L.WDATE = :D AND L.BAL > 0 AND R.BAL_RATIO <> 0"
                                       " AND EXISTS (SELECT 1 FROM SYSADM.UCC_CODE U WHERE U.TDATE = :D AND U.CODE = NVL(P.SHORTNM, L.CODE)"
                                       " AND U.SEG = R.EXC AND U.ACTIVE = 'Y')"),
                        {{QStringLiteral("D"), day}});
                tx.commit();
            });

        // Exp(Format) against its selection.
        balance::AllocationFileInputs in;
        in.date = day;
        in.previousBill = day.addDays(-1);
        in.exch = QStringLiteral("NCL");
        in.memberId = QStringLiteral("12345");
        in.today = day;
        out(QStringLiteral("  yardstick: its selection read to the end"));
        compare(
            "Exp(Format)", 2, [&] { balance::EXPFORMAT(s, in, bench.dir.path()); }, [] {},
            [&] {
                const balance::ViewQuery q = balance::allocationSelection(s, in);
                readRows(db.query(q.sql, q.binds));
            });

        // Kavro's Calc against one statement of the balances.
        out(QStringLiteral("  yardstick: one INSERT ... SELECT of the clients' balances"));
        compare(
            "Kavro Calc", 3,
            [&] {
                balance::ShortfallInputs k;
                k.date = day;
                k.ucc = day;
                k.memberId = QStringLiteral("12345");
                balance::showdata_KAVRO(s, k);
            },
            [&] {
                ddl::dropTempTable(db, QStringLiteral("WK_BENCH_BAL"));
                ddl::createTempTable(db, QStringLiteral("WK_BENCH_BAL"), QStringLiteral("CODE VARCHAR2(25), BAL NUMBER(14,2)"));
            },
            [&] {
                db.exec(QStringLiteral("INSERT INTO WK_BENCH_BAL (CODE, BAL) SELECT B.CODE, SUM(B.BAL) FROM (SELECT CODE, BAL FROM"
                                       " SYSADM.DRCRCODE_REAL WHERE WDATE = :D UNION ALL SELECT CODE, COLL FROM SYSADM.EN_MTFCOLL"
                                       " WHERE WDATE = :D UNION ALL SELECT CODE, CHRG FROM SYSADM.EN_BALMST) B GROUP BY B.CODE"),
                        {{QStringLiteral("D"), day}});
            });

        // The import against the bulk loader alone.
        const QString path = writeRepledgeFile(db, bench.dir.path(), p.value(lines).toInt());
        // Both start from an empty date and segment, as a day's first import does (the
        // import's removal of the rows it replaces is timed, finding none).
        const auto dropLoaded = [&] {
            db.exec(QStringLiteral("DELETE FROM SYSADM.EN_STOCKRPLG WHERE SEGMENT = 'BENCH'"));
            db.exec(QStringLiteral("DELETE FROM SYSADM.EN_STOCKRPLG WHERE WDATE = :D AND SEGMENT = 'NSE'"), {{QStringLiteral("D"), day}});
            // Without it the next run's removal walks the index entries of the rows just deleted.
            if (db.engine() == Engine::Postgres) db.exec(QStringLiteral("VACUUM SYSADM.EN_STOCKRPLG"));
        };
        out(QStringLiteral("  yardstick: the bulk loader loading the same file into a plain table"));
        compare(
            "Repledge import", 2,
            [&] {
                balance::RplgImportOptions r;
                r.path = path;
                r.date = day;
                r.segment = QStringLiteral("NSE");
                r.fileType = QStringLiteral("CC01");
                balance::importRepledgeFile(s, r);
            },
            dropLoaded,
            // The same file loaded by the bulk loader alone into the same table, as another segment.
            [&] {
                Transaction tx(db);
                BulkLoadOptions b;
                b.owner = QStringLiteral("SYSADM");
                b.table = QStringLiteral("EN_STOCKRPLG");
                b.fields = {LoadField(QStringLiteral("ACTUAL_CODE")), LoadField(QStringLiteral("CASH_ALLO")),
                            LoadField(QStringLiteral("CASH_VALUE")), LoadField(QStringLiteral("NONCASH_VALUE")),
                            LoadField(QStringLiteral("TOTVAL"))};
                b.constants = {{QStringLiteral("WDATE"), day.addDays(1)}, {QStringLiteral("SEGMENT"), QStringLiteral("BENCH")}};
                b.encoding = FileText::Windows1252;
                BulkLoader(db, b).load(path);
                tx.commit();
            });
        dropLoaded();
        if (p.isSet(check) && over) {
            out(QStringLiteral("A target was missed."));
            return 1;
        }
        return 0;
    });
}
