// bench_movement_import: times the bulk off-market transfer import of the stock movement
// screen (a file of one line per client, loaded into the connection's work table, each line
// limited to the client's balance in the source account less its pending sale deliveries, the
// transfers written with their control numbers) against the yardstick of the bulk loader alone
// plus one INSERT ... SELECT of the same transfers (target ratio 2).
//
//   bench_movement_import (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                         [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
#include <QFile>
#include <QTemporaryDir>

#include "DemoSource.h"
#include "movement/bulk_import/BulkTransferImport.h"
#include "platform/db/BulkLoader.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    return runDemoBench(argc, argv, QStringLiteral("The bulk transfer import against the bulk loader and one statement."), {},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        movement::ensureMovementTable(s);
        // One line per client: a scrip of the firm's MTF account when the client has one there.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("transfers.csv"));
        {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            Result r = db.query(QStringLiteral(
                "SELECT P.PAR_CODE, COALESCE((SELECT MIN(S.ISINCODE) FROM SYSADM.DEMATLGR D JOIN SYSADM.SHAREMST S"
                " ON S.SH_CODE = D.SCRIPCD WHERE D.CLIENTCD = 'MTF-NSE' AND D.CLIENTTO = P.PAR_CODE AND D.TRXTYPE = 'B'),"
                " 'INE000A01011') FROM SYSADM.PARTYMST P WHERE LENGTH(P.PAR_CODE) <= 10 ORDER BY P.PAR_CODE"));
            qint64 lines = 0;
            while (r.next()) {
                f.write(QStringLiteral("%1,%2,,%3\r\n").arg(r.row().text(0), r.row().text(1)).arg(10 + lines % 90).toLatin1());
                ++lines;
            }
            out(QStringLiteral("%1 lines").arg(lines));
        }
        const QDate day = s.today();
        movement::BulkImportOptions options{day, {QStringLiteral("IN300999"), QStringLiteral("10004925"), QStringLiteral("MTF-NSE")}, path};
        // The import's transfers (the day's) and the yardstick's (the next day's), removed after each run.
        const auto clear = [&](const QDate& d) {
            db.exec(QStringLiteral("DELETE FROM SYSADM.DEMATLGR_POA WHERE DDATE = :D AND SCROLLNO = 'BTOC'"), {{QStringLiteral("D"), d}});
        };
        movement::BulkImportResult result;
        out(QStringLiteral("  yardstick: the bulk loader alone plus one INSERT ... SELECT of the same transfers"));
        const bool over = !compareToYardstick(
            "bulk transfer import", 2, o.runs(p), [&] { result = movement::importBulkTransfers(s, options); },
            [&] { clear(day); },
            [&] {
                // Committed as the import is, on the next day so that the import's pairs stay uncovered.
                Transaction tx(db);
                ddl::dropTempTable(db, QStringLiteral("BENCH_STOCK_TEMP"));
                ddl::createTempTable(db, QStringLiteral("BENCH_STOCK_TEMP"),
                                     QStringLiteral("CCODE VARCHAR2(10), ISIN_CODE VARCHAR2(12), ORGSCRIP_CD VARCHAR2(10),"
                                                    " STOCK NUMBER, REC NUMBER(10)"));
                BulkLoadOptions load;
                load.table = QStringLiteral("BENCH_STOCK_TEMP");
                load.fields = {LoadField(QStringLiteral("CCODE")), LoadField(QStringLiteral("ISIN_CODE")),
                               LoadField(QStringLiteral("ORGSCRIP_CD")), LoadField(QStringLiteral("STOCK"))};
                load.enclosure = '"';
                load.trimAll = true;
                load.trailingNullCols = true;
                load.recordNumberColumn = QStringLiteral("REC");
                load.abortOnReject = true;
                BulkLoader(db, load).load(path);
                db.exec(QStringLiteral(
                            "INSERT INTO SYSADM.DEMATLGR_POA (SCROLLNO, DDATE, CLIENTCD, SCRIPCD, DEBIT, CREDIT, SCROLLDATE, DPCODE,"
                            " CLIENTDP, ACNO, CLIENTTO, CONTROLNO, ISINCODE, MKTTO, TRXTYPE)"
                            " SELECT 'BTOC', :D, 'MTF-NSE', X.SH_CODE, 0, X.QTY, :D, '10004925', X.DPCODE, X.DPACCOUNTNO, X.CCODE,"
                            " 900000000 + X.REC, X.ISIN_CODE, 'CC', 'B' FROM ("
                            "SELECT T.REC, T.CCODE, S.SH_CODE, T.ISIN_CODE, P.DPCODE, P.DPACCOUNTNO,"
                            " LEAST(T.STOCK, COALESCE(B.Q, 0) - COALESCE(SA.Q, 0) + COALESCE(DL.Q, 0)) AS QTY"
                            " FROM BENCH_STOCK_TEMP T JOIN SYSADM.SHAREMST S ON S.ISINCODE = T.ISIN_CODE"
                            " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = T.CCODE"
                            " LEFT JOIN (SELECT CLIENTTO, SCRIPCD, SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) AS Q FROM SYSADM.DEMATLGR"
                            " WHERE CLIENTCD = 'MTF-NSE' AND TRXTYPE = 'B' GROUP BY CLIENTTO, SCRIPCD) B"
                            " ON B.CLIENTTO = T.CCODE AND B.SCRIPCD = S.SH_CODE"
                            " LEFT JOIN (SELECT D.CLIENTCD, D.SCRIPCD, SUM(D.DEBIT) AS Q FROM SYSADM.DEMATLGR D"
                            " WHERE D.SCROLLNO IS NULL AND D.DEBIT > 0 AND D.SETTNO IN (SELECT SETTNO FROM SYSADM.SETTFILE"
                            " WHERE PAYINDATE > :T) GROUP BY D.CLIENTCD, D.SCRIPCD) SA ON SA.CLIENTCD = T.CCODE AND SA.SCRIPCD = S.SH_CODE"
                            " LEFT JOIN (SELECT D.CLIENTTO, D.SCRIPCD, SUM(D.CREDIT) AS Q FROM SYSADM.DEMATLGR D"
                            " WHERE D.SCROLLNO IS NOT NULL AND D.TRXTYPE = 'B' AND D.CREDIT > 0 AND D.SETTNO IN (SELECT SETTNO"
                            " FROM SYSADM.SETTFILE WHERE PAYINDATE > :T) GROUP BY D.CLIENTTO, D.SCRIPCD) DL"
                            " ON DL.CLIENTTO = T.CCODE AND DL.SCRIPCD = S.SH_CODE) X WHERE X.QTY > 0"),
                        {{QStringLiteral("D"), day.addDays(1)}, {QStringLiteral("T"), day}});
                tx.commit();
            },
            [&] { clear(day.addDays(1)); });
        clear(day);
        clear(day.addDays(1));
        out(QStringLiteral("  %1 lines loaded, %2 transfers").arg(result.lines).arg(result.transfers));
        return over && o.limit(p) > 0 ? 1 : 0;
    });
}
