// bench_payin_files: times the pay-in screen's files of one settlement (NSDL pay-in per row and
// consolidated, NSDL early pay-in, the CSV file, the BSE early pay-in file with its copy of the
// settlement's rows) against the yardstick of their selection: the same rows read by one
// hand-written statement in the file's order (for the BSE file, plus the statement that copies
// the rows), plus a minimal writer putting the file's bytes over its own earlier copy, synced,
// as each run replaces the file of the run before. Target ratio 1.5. The pay-in rows (one per client of half the clients, at most
// 100,000) are made in the data source when the settlement holds none.
//
//   bench_payin_files (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                     [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
#include "DemoSource.h"
#include "MinimalWriter.h"
#include "payin/payin_files/PayinFiles.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const QString kSett = QStringLiteral("NN99100");

// The firm's NSE ids and the batch number the files carry, set on every run so that each
// run writes the same files; then, once, ten firm beneficiary accounts and the settlement's
// pay-in rows, one per client of half the clients.
void makePayinRows(Db& db)
{
    {
        Transaction tx(db);
        db.exec(QStringLiteral("UPDATE SYSADM.STNMAST SET DPID = 'IN300999', CMBPID = 'IN555555', DPCODE = 'IN300888' WHERE STN_CODE = 'N'"));
        db.exec(QStringLiteral("DELETE FROM SYSADM.BATCHNO"));
        db.exec(QStringLiteral("INSERT INTO SYSADM.BATCHNO (BATCHNO) VALUES (1)"));
        tx.commit();
    }
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.BENPAYIN WHERE SETTNO = :S"), {{QStringLiteral("S"), kSett}}).toLongLong() > 0)
        return;
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM SYSADM.SETTFILE WHERE SETTNO = :S"), {{QStringLiteral("S"), kSett}});
    db.exec(QStringLiteral("INSERT INTO SYSADM.SETTFILE (SETTNO, NSESETTNO, PERIODFROM, PERIODTO) VALUES (:S, '2099100', :D, :D)"),
            {{QStringLiteral("S"), kSett}, {QStringLiteral("D"), QDate(2099, 1, 1)}});
    auto bens = db.bulkInsert(QStringLiteral("SYSADM.PARTYMST"), {"PAR_CODE", "PAR_NAME", "DPCODE", "DPACCOUNTNO"});
    for (int b = 0; b < 10; ++b)
        bens->add({QStringLiteral("BENPAY%1").arg(b), QStringLiteral("PAYIN BEN %1").arg(b), QStringLiteral("IN300123"),
                   QStringLiteral("1000000%1").arg(b)});
    bens->finish();
    std::vector<QString> scrips;
    Result sr = db.query(QStringLiteral("SELECT SH_CODE FROM SYSADM.SHAREMST WHERE LENGTH(ISINCODE) = 12 ORDER BY SH_CODE LIMIT 400"));
    while (sr.next()) scrips.push_back(sr.row().text(0));
    const qint64 clients = db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong();
    auto rows = db.bulkInsert(QStringLiteral("SYSADM.BENPAYIN"), {"SETTNO", "CLIENTCD", "SCRIPCD", "BENCODE", "TRFBAL", "RECTYPE"});
    BenchNumbers n;
    qint64 i = 0;
    Result cr = db.query(QStringLiteral("SELECT PAR_CODE FROM SYSADM.PARTYMST ORDER BY PAR_CODE LIMIT :N"),
                         {{QStringLiteral("N"), std::min<qint64>(100000, clients / 2)}});
    while (cr.next() && !scrips.empty()) {
        rows->add({kSett, cr.row().text(0), scrips[std::size_t(i % qint64(scrips.size()))], QStringLiteral("BENPAY%1").arg(i % 10),
                   double(1 + n.next() % 500), QStringLiteral("1")});
        ++i;
    }
    rows->finish();
    db.exec(QStringLiteral("INSERT INTO SYSADM.NODFILE (SCRIPCD, SYMBOL) SELECT SH_CODE, SUBSTR(SH_CODE, 1, 6) FROM SYSADM.SHAREMST"
                           " WHERE SH_CODE NOT IN (SELECT SCRIPCD FROM SYSADM.NODFILE WHERE SCRIPCD IS NOT NULL)"));
    tx.commit();
    out(QStringLiteral("  %1 pay-in rows made").arg(i));
}

}  // namespace

int main(int argc, char** argv)
{
    return runDemoBench(argc, argv, QStringLiteral("The pay-in files against their selection."), {},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        makePayinRows(*made);
        DemoSession bench(ci);
        Session& s = bench.session;
        bench.settings.setValue(QStringLiteral("Paths/ProgramFolder"), bench.dir.path());  // the BSE file's folder
        Db& db = s.db();
        payin_files::PayinBoxes b;
        b.settNo = kSett;
        b.execDate = QStringLiteral("02-01-2099");
        b.refNo = QStringLiteral("4711");
        b.path = bench.dir.filePath(QStringLiteral("PAYIN.txt"));
        b.pickedPath = b.path;  // as if the save dialog gave it: each run replaces the last one's file
        const QString from = QStringLiteral(
            " FROM SYSADM.BENPAYIN B JOIN SYSADM.PARTYMST P ON P.PAR_CODE = B.BENCODE JOIN SYSADM.SHAREMST S ON S.SH_CODE = B.SCRIPCD"
            " JOIN SYSADM.SETTFILE F ON F.SETTNO = B.SETTNO JOIN SYSADM.STNMAST T ON T.STN_CODE = 'N'"
            " WHERE B.SETTNO = :S AND COALESCE(B.TRFBAL, 0) <> 0");
        const Binds binds{{QStringLiteral("S"), kSett}};
        const auto selection = [&](const QString& columns, const QString& rest) {
            return [&db, &binds, sql = QStringLiteral("SELECT ") + columns + from + rest] { readRows(db.query(sql, binds)); };
        };
        bool over = false;
        int lines = 0;
        QTemporaryDir copies;  // the minimal writer's own files
        const auto measure = [&](const char* what, const std::function<payin_files::FileWritten()>& run,
                                 const std::function<void()>& statement) {
            out(QStringLiteral("  yardstick: the same rows read by one hand-written statement in the file's order (for the BSE"
                               " file, plus the statement that copies the rows), plus a minimal writer of the file's bytes over"
                               " its own earlier copy (open, write, close, the file and its folder synced)"));
            QString written;
            QByteArray bytes;  // the run's file, read between the run and the yardstick
            const QByteArray folder = QFile::encodeName(copies.path()) + '/';
            const QByteArray copy = folder + "payin";
            over |= !compareToYardstick(
                what, 1.5, o.runs(p),
                [&] {
                    const payin_files::FileWritten f = run();
                    lines = f.lines;
                    written = f.path;
                },
                [&] { bytes = readWhole(written); },
                [&] {
                    statement();
                    writeWhole(copy, bytes, true);
                    syncWritten({copy}, folder, failMinimalWriter);
                });
            out(QStringLiteral("  %1 lines, %2 bytes").arg(lines).arg(bytes.size()));
        };
        const QString rowColumns = QStringLiteral("P.DPACCOUNTNO, P.DPCODE, S.ISINCODE, ABS(B.TRFBAL), F.NSESETTNO, T.CMBPID, B.REFNO, T.DPCODE");
        // Each yardstick orders its rows as the file does: the order is part of the file.
        const QString rowOrder = QStringLiteral(" ORDER BY P.DPACCOUNTNO NULLS LAST, S.SH_NAME NULLS LAST, B.SCRIPCD, B.CLIENTCD");
        measure("NSDL pay-in per row", [&] { return payin_files::exportNsdlPayin(s, b); },
                selection(rowColumns, QStringLiteral(" AND B.RECTYPE = '1'") + rowOrder + QStringLiteral(", B.REFNO")));
        b.consolidate = true;
        const QString grouped = QStringLiteral(
            " AND B.RECTYPE = '1' GROUP BY P.DPACCOUNTNO, S.ISINCODE, F.NSESETTNO, P.DPCODE, T.CMBPID, B.REFNO, B.SCRIPCD, S.SH_NAME"
            " ORDER BY S.SH_NAME NULLS LAST, P.DPACCOUNTNO, S.ISINCODE, B.REFNO");
        measure("NSDL pay-in consolidated", [&] { return payin_files::exportNsdlPayin(s, b); },
                selection(QStringLiteral("P.DPACCOUNTNO, P.DPCODE, S.ISINCODE, ABS(SUM(B.TRFBAL)), F.NSESETTNO, T.CMBPID, B.REFNO"), grouped));
        b.consolidate = false;
        measure("NSDL early pay-in per row", [&] { return payin_files::exportNsdlEarlyPayin(s, b); },
                selection(rowColumns, QStringLiteral(" AND B.RECTYPE = '1'") + rowOrder + QStringLiteral(", B.REFNO")));
        b.path = b.pickedPath = bench.dir.filePath(QStringLiteral("PAYIN.csv"));
        measure("Pay-in CSV per row", [&] { return payin_files::exportPayinCsv(s, b); },
                selection(QStringLiteral("P.DPACCOUNTNO, S.ISINCODE, S.SH_NAME, B.TRFBAL, F.NSESETTNO, T.CMBPID"),
                          rowOrder + QStringLiteral(", B.BENCODE")));
        bool bseWritten = false;
        // The BSE file's yardstick: its lines and the copy of the settlement's rows, one statement each.
        measure("BSE early pay-in with its copy",
                [&] {
                    b.settNo = kSett;
                    if (bseWritten) bench.ui.answer(Answer::Yes);  // the last run's file is replaced
                    bseWritten = true;
                    return payin_files::exportBseEarlyPayin(s, b);
                },
                [&] {
                    readRows(db.query(QStringLiteral("SELECT T.MEMBERID, F.NSESETTNO, N.SYMBOL, B.CLIENTCD, B.TRFBAL"
                                                     " FROM SYSADM.BENPAYIN B JOIN SYSADM.PARTYMST P ON P.PAR_CODE = B.BENCODE"
                                                     " JOIN (SELECT SCRIPCD, MIN(SYMBOL) AS SYMBOL FROM SYSADM.NODFILE GROUP BY SCRIPCD) N"
                                                     " ON N.SCRIPCD = B.SCRIPCD JOIN SYSADM.STNMAST T ON T.STN_CODE = 'N'"
                                                     " JOIN SYSADM.SETTFILE F ON F.SETTNO = B.SETTNO"
                                                     " WHERE B.SETTNO = :S AND B.RECTYPE = '1' AND COALESCE(B.TRFBAL, 0) <> 0"
                                                     " ORDER BY B.CLIENTCD, N.SYMBOL, B.BENCODE, B.TRFBAL"),
                                      binds));
                    Transaction tx(db);
                    db.exec(QStringLiteral("DROP TABLE IF EXISTS SYSADM.PAYIN_BENCH_COPY"));
                    db.exec(QStringLiteral("CREATE TABLE SYSADM.PAYIN_BENCH_COPY AS SELECT * FROM SYSADM.BENPAYIN WHERE SETTNO = :S"), binds);
                    tx.commit();
                });
        db.exec(QStringLiteral("DROP TABLE IF EXISTS SYSADM.PAYIN_BENCH_COPY"));
        return over && o.limit(p) > 0 ? 1 : 0;
    });
}
