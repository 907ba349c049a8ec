// bench_balance_report: the balance reporting runs of one date on the demo firm, each as a
// ratio to the work done by plain statements:
//   - Calc (ratio allocation and bank split) against the clients' balances, each client's share
//     per active segment and the final rows, inserted into tables of the run's layouts and
//     indexes (target 3);
//   - Kavro's Calc against its reads, the master's charges and the day's rows written the
//     same way (target 3);
//   - the repledge import of a file of --rplg-lines lines against the accounts of the file's
//     codes read and the bulk loader loading the same file into the same table, each line
//     given its account and repledge value: the import's rows (target 2);
//   - Exp(Format) against its selection read to the end (target 2).
//
//   bench_balance_report (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                        [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//                        [--rplg-lines 200000] [--repeat 3] [--check]
#include <QHash>
#include <QTextStream>

#include "DemoSource.h"
#include "KeptRows.h"
#include "YardstickTables.h"
#include "balance_report/allocation/PledgeShortfall.h"
#include "balance_report/allocation/RatioAllocation.h"
#include "balance_report/files/AllocationFile.h"
#include "balance_report/files/RepledgeImport.h"
#include "balance_report/masters/BalanceMasters.h"
#include "balance_report/tables/BalanceTables.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/work_tables/TempTable.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/BulkLoader.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"
#include "platform/db/numbers/Decimal8.h"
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
        // The rows the bench fills (the date's, the masters, the imports') and the runs write.
        const KeptTables kept(db,
                              {{"DRCRCODE", "WDATE = :D"}, {"DRCRCODE_REAL", "WDATE = :D"}, {"UCC_CODE", "TDATE = :D"},
                               {"CASH_ALLOCATE", "WDATE = :D"}, {"EN_BAL_RATIO", ""}, {"EN_BALMST", ""}, {"SELFCC", ""},
                               {"EN_STOCKRPLG", "SEGMENT = 'BENCH' OR (WDATE = :D AND SEGMENT = 'NSE')"},
                               {"EN_BAL_RPLG", "WDATE = :D"}, {"EN_PEAKBAL_N", "WDATE = :D"}, {"EN_PEAK_FINAL_N", "WDATE = :D"},
                               {"EN_PEAK_UNALLO", "WDATE = :D"}},
                              {{QStringLiteral("D"), day}});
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

        // The yardsticks write into tables of the run tables' layouts and indexes.
        tableLike(db, QStringLiteral("BENCH_BAL_RPLG"), balance::kEnBalRplg);
        tableLike(db, QStringLiteral("BENCH_PEAKBAL_N"), balance::kEnPeakBalN);
        tableLike(db, QStringLiteral("BENCH_PEAK_FINAL_N"), balance::kEnPeakFinalN);
        tableLike(db, QStringLiteral("BENCH_BALMST"), balance::kEnBalMst);
        db.exec(QStringLiteral("INSERT INTO SYSADM.BENCH_BALMST SELECT * FROM SYSADM.EN_BALMST"));
        const Binds onDay{{QStringLiteral("D"), day}};
        const auto deleteDay = [&](std::initializer_list<const char*> tables) {
            for (const char* t : tables) db.exec(QStringLiteral("DELETE FROM SYSADM.%1 WHERE WDATE = :D").arg(QLatin1String(t)), onDay);
        };

        // Calc against each client's balance, its share per active segment and the final rows by hand.
        out(QStringLiteral("  yardstick: the clients' balances, each client's share per active segment and the final rows with"
                           " the master's charge, each one INSERT ... SELECT into a table of the run table's layout and index,"
                           " the date's rows deleted first, committed"));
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
            [] {},
            [&] {
                // Hashed, as the Calc joins them (the server misjudges the registrations met).
                Transaction tx(db);
                if (db.engine() == Engine::Postgres) db.exec(QStringLiteral("SET LOCAL enable_nestloop = off"));
                deleteDay({"BENCH_BAL_RPLG", "BENCH_PEAKBAL_N", "BENCH_PEAK_FINAL_N"});
                db.exec(QStringLiteral("INSERT INTO SYSADM.BENCH_BAL_RPLG (WDATE, CLIENTCD, TBAL, T1BAL, TOTAL)"
                                       " SELECT :D, CODE, 0, GREATEST(ROUND(SUM(BAL), 2), 0), GREATEST(ROUND(SUM(BAL), 2), 0)"
                                       " FROM SYSADM.DRCRCODE WHERE WDATE = :D GROUP BY CODE"),
                        onDay);
                db.exec(QStringLiteral("INSERT INTO SYSADM.BENCH_PEAKBAL_N (WDATE, EXCH, CLIENTCD, PEAK, FINBAL, BAL_DEPOSIT, BAL_REM,"
                                       " BAL_ALLO, BAL_RATIO, BAL_FINAL)"
                                       " SELECT :D, R.EXC, L.CODE, 0, B.TOTAL, 0, B.TOTAL, ROUND(B.TOTAL * R.BAL_RATIO / 100.0, 2), R.BAL_RATIO,"
                                       " ROUND(B.TOTAL * R.BAL_RATIO / 100.0, 2)"
                                       " FROM SYSADM.DRCRCODE L JOIN SYSADM.PARTYMST P ON P.PAR_CODE = L.CODE"
                                       " CROSS JOIN SYSADM.EN_BAL_RATIO R"
                                       " LEFT JOIN SYSADM.BENCH_BAL_RPLG B ON B.WDATE = :D AND B.CLIENTCD = L.CODE"
                                       " WHERE L.WDATE = :D AND L.BAL > 0 AND R.BAL_RATIO <> 0"
                                       " AND EXISTS (SELECT 1 FROM SYSADM.UCC_CODE U WHERE U.TDATE = :D AND U.CODE = NVL(P.SHORTNM, L.CODE)"
                                       " AND U.SEG = R.EXC AND U.ACTIVE = 'Y')"),
                        onDay);
                db.exec(QStringLiteral("INSERT INTO SYSADM.BENCH_PEAK_FINAL_N (WDATE, EXCH, CLIENTCD, PEAK, FINBAL, BAL_DEPOSIT, BAL_REM,"
                                       " BAL_ALLO, BAL_RATIO, BAL_FINAL, SAVED_BAL, BALMAX, ACTYPE)"
                                       " SELECT N.WDATE, N.EXCH, N.CLIENTCD, N.PEAK, N.FINBAL, N.BAL_DEPOSIT, N.BAL_REM, N.BAL_ALLO,"
                                       " N.BAL_RATIO, N.BAL_FINAL, M.CHRG, GREATEST(N.BAL_FINAL, NVL(M.CHRG, 0)), 'C'"
                                       " FROM SYSADM.BENCH_PEAKBAL_N N LEFT JOIN (SELECT CODE, EXCH, MAX(CHRG) CHRG FROM SYSADM.EN_BALMST"
                                       " GROUP BY CODE, EXCH) M ON M.CODE = N.CLIENTCD AND M.EXCH = N.EXCH WHERE N.WDATE = :D"),
                        onDay);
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

        // Kavro's Calc against its reads, the master's charges and the day's rows by hand.
        const QDate marginDay = balance::marginDate(s, day);
        out(QStringLiteral("  yardstick: the master clients' peak margins and pledges read, their charges updated in a copy of"
                           " the master, and the day's balances with their segment and charge inserted into a table of"
                           " EN_PEAK_FINAL_N's layout and index, the date's rows deleted first, committed"));
        compare(
            "Kavro Calc", 3,
            [&] {
                balance::ShortfallInputs k;
                k.date = day;
                k.ucc = day;
                k.memberId = QStringLiteral("12345");
                balance::showdata_KAVRO(s, k);
            },
            [] {},
            [&] {
                const Binds onMarginDay{{QStringLiteral("M"), marginDay}};
                Transaction tx(db);
                readRows(db.query(QStringLiteral("SELECT CLIENTCD, SUM(PEAKMGN) FROM SYSADM.FOMARGIN WHERE WDATE = :M"
                                                 " AND EXCHANGE IN ('NSE', 'NFO') AND CLIENTCD IN (SELECT CODE FROM SYSADM.EN_BALMST)"
                                                 " GROUP BY CLIENTCD"),
                                  onMarginDay));
                for (const char* t : {"SEC_PLEDGE", "CSEC_PLEDGE"})
                    if (Catalog(db).tableExists(QStringLiteral("SYSADM"), QLatin1String(t)))
                        readRows(db.query(QStringLiteral("SELECT CPUCC, NET_VALUE_AFTR_LIMITS FROM SYSADM.%1 WHERE TDATE = :M"
                                                         " AND CPUCC IN (SELECT CODE FROM SYSADM.EN_BALMST)")
                                              .arg(QLatin1String(t)),
                                          onMarginDay));
                db.exec(QStringLiteral("UPDATE SYSADM.BENCH_BALMST SET CHRG = (SELECT GREATEST(ROUND(SUM(F.PEAKMGN) * 0.75, 2), 0)"
                                       " FROM SYSADM.FOMARGIN F WHERE F.WDATE = :M AND F.EXCHANGE IN ('NSE', 'NFO')"
                                       " AND F.CLIENTCD = SYSADM.BENCH_BALMST.CODE)"),
                        onMarginDay);
                deleteDay({"BENCH_PEAK_FINAL_N"});
                db.exec(QStringLiteral("INSERT INTO SYSADM.BENCH_PEAK_FINAL_N (WDATE, CLIENTCD, EXCH, BALMAX, ACTYPE)"
                                       " SELECT :D, B.CODE, U.SEG, CASE WHEN M.CODE IS NULL THEN B.BAL ELSE M.CHRG END, 'C'"
                                       " FROM (SELECT CODE, CASE WHEN SUM(BAL) > 0 THEN ROUND(SUM(BAL), 2) ELSE 0 END BAL"
                                       " FROM (SELECT CODE, BAL FROM SYSADM.DRCRCODE_REAL WHERE WDATE = :D UNION ALL"
                                       " SELECT CODE, COLL FROM SYSADM.EN_MTFCOLL WHERE WDATE = :D) L WHERE CODE IS NOT NULL GROUP BY CODE) B"
                                       " LEFT JOIN (SELECT CODE, SUM(CHRG) CHRG FROM SYSADM.BENCH_BALMST GROUP BY CODE) M ON M.CODE = B.CODE"
                                       " LEFT JOIN (SELECT CODE, MIN(SEG) SEG FROM SYSADM.UCC_CODE WHERE TDATE = :D GROUP BY CODE) U"
                                       " ON U.CODE = B.CODE"),
                        onDay);
                tx.commit();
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
        out(QStringLiteral("  yardstick: the file codes' accounts read from the client master as the import reads them, and the"
                           " bulk loader loading the same file into the same table, each line given its account and repledge"
                           " value (total less cash allocated) as the import's rows have them, committed"));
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
            // The same file loaded by the bulk loader into the same table, as another segment: the
            // import's rows, each line led by its code's account and ended by its repledge value.
            [&] {
                Transaction tx(db);
                QHash<QByteArray, QByteArray> accounts;
                Result r = db.query(QStringLiteral("SELECT SHORTNM, MIN(PAR_CODE) FROM SYSADM.PARTYMST WHERE SHORTNM IS NOT NULL"
                                                   " AND GROUPLEVEL1 LIKE 'Sun%' GROUP BY SHORTNM"));
                while (r.next()) accounts.insert(r.row().text(0).toUtf8(), r.row().text(1).toUtf8());
                BulkLoadOptions b;
                b.owner = QStringLiteral("SYSADM");
                b.table = QStringLiteral("EN_STOCKRPLG");
                b.fields = {LoadField(QStringLiteral("CLIENT")), LoadField(QStringLiteral("ACTUAL_CODE")),
                            LoadField(QStringLiteral("CASH_ALLO")), LoadField(QStringLiteral("CASH_VALUE")),
                            LoadField(QStringLiteral("NONCASH_VALUE")), LoadField(QStringLiteral("TOTVAL")),
                            LoadField(QStringLiteral("RPLG"))};
                b.constants = {{QStringLiteral("WDATE"), day.addDays(1)},
                               {QStringLiteral("SEGMENT"), QStringLiteral("BENCH")},
                               {QStringLiteral("FILETYPE"), QStringLiteral("CC01")}};
                b.encoding = FileText::Windows1252;
                // A line is code, cash allocated, cash value, non-cash value, total.
                b.lineFilter = [&](QByteArray& line) {
                    const qsizetype first = line.indexOf(','), second = line.indexOf(',', first + 1), last = line.lastIndexOf(',');
                    const QByteArray code = QByteArray::fromRawData(line.constData(), first);
                    const Decimal8 rplg = Decimal8::fromText(QString::fromLatin1(QByteArrayView(line).sliced(last + 1)))
                                        - Decimal8::fromText(QString::fromLatin1(QByteArrayView(line).sliced(first + 1, second - first - 1)));
                    const auto account = accounts.constFind(code);
                    QByteArray out;
                    out.reserve(line.size() + 48);
                    out += account == accounts.cend() ? code : *account;
                    out += ',';
                    out += line;
                    out += ',';
                    out += rplg.toText().toLatin1();
                    line = out;
                };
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
