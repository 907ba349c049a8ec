// bench_transfers_bulk: times the bulk transfer screen's heavy runs on the demo firm's busiest
// beneficiary account "POOL01":
// - Show: its holdings per client and scrip up to the last day, valued at that day's rates,
//   against one hand-written statement with the same grouping and rate joins (target 1.5);
// - Save: --save-rows grid rows posted as pairs to "BEN01", holdings re-checked, against the
//   same lines loaded, their pairs' holdings read and one INSERT ... SELECT of both legs (target 2);
// - the off-market file import: --offmkt-lines lines (every holding of the account first, then
//   client and scrip pairs it does not hold, which become exceptions) loaded, checked and
//   posted, against the bulk loader's load of the file plus one INSERT ... SELECT of both legs
//   of the lines the account holds, read from its holdings (target 2).
// Each run's rows are deleted again before the next.
//
//   bench_transfers_bulk (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                        [--clients 200000] [--ledger-rows 20000000] [--repeat 3]
//                        [--save-rows 10000] [--offmkt-lines 200000] [--max-ratio R]
#include <QFile>

#include "DemoSource.h"
#include "core/schema/work_tables/TempTable.h"
#include "platform/db/BulkLoader.h"
#include "transfers/bulk/BulkOffMarketImport.h"
#include "transfers/bulk/BulkPosting.h"

using namespace tamvex;
using namespace tamvex::bench;
using namespace tamvex::transfers::bulk;

int main(int argc, char** argv)
{
    const QCommandLineOption saveRows{QStringLiteral("save-rows"), QStringLiteral("Grid rows of one Save."), QStringLiteral("N"),
                                      QStringLiteral("10000")};
    const QCommandLineOption offLines{QStringLiteral("offmkt-lines"), QStringLiteral("Lines of the off-market file."),
                                      QStringLiteral("N"), QStringLiteral("200000")};
    return runDemoBench(argc, argv, QStringLiteral("The bulk transfer Show, Save and off-market import against plain statements."),
                        {saveRows, offLines}, [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        const QDate last = demoAsOn(db, p, o.demo);
        const QDate day = last.addDays(1);  // no transfer of the runs' date is there yet
        const auto account = [&](const char* code) {
            const auto r = db.first(QStringLiteral("SELECT DPCODE, DPACNO FROM SYSADM.SUBCLIENT WHERE CLIENTCD = :C"),
                                    {{QStringLiteral("C"), QString::fromLatin1(code)}});
            return BenAccount{r->text(0), r->text(1), QString::fromLatin1(code)};
        };
        const BenAccount pool = account("POOL01"), ben = account("BEN01");
        const auto clean = [&] {
            db.exec(QStringLiteral("DELETE FROM SYSADM.DEMATLGR WHERE DDATE = :D AND MKTTO = 'CC'"), {{QStringLiteral("D"), day}});
        };
        clean();

        // Show.
        ShowOptions show{pool.clientCode, last, last, {}, {}};
        ShowResult shown;
        out(QStringLiteral("  yardstick: one hand-written statement with the same grouping and rate joins"));
        const bool showOver = !compareToYardstick(
            "Bulk transfer Show", 1.5, o.runs(p), [&] { shown = bulkHoldings(s, show); }, [] {},
            [&] {
                readRows(db.query(QStringLiteral(
                                      "SELECT H.CL, P.PAR_NAME, H.SC, S.SH_NAME, S.ISINCODE, H.QTY, COALESCE(R.CLOS, C.CLG_RATE, 0)"
                                      " FROM (SELECT CLIENTTO AS CL, SCRIPCD AS SC, SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) AS QTY"
                                      " FROM SYSADM.DEMATLGR WHERE CLIENTCD = :A AND TRXTYPE = 'B' AND DDATE <= :D"
                                      " GROUP BY CLIENTTO, SCRIPCD HAVING SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) <> 0) H"
                                      " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = H.CL JOIN SYSADM.SHAREMST S ON S.SH_CODE = H.SC"
                                      " LEFT JOIN (SELECT RATE_CODE, MAX(CLOS) AS CLOS FROM SYSADM.RATEFILE WHERE RDATE = :D"
                                      " GROUP BY RATE_CODE) R ON R.RATE_CODE = H.SC"
                                      " LEFT JOIN (SELECT CLG_SCRIPCD, MAX(CLG_RATE) AS CLG_RATE FROM SYSADM.CLGRATE WHERE CDATE = :D"
                                      " GROUP BY CLG_SCRIPCD) C ON C.CLG_SCRIPCD = H.SC ORDER BY H.CL, H.SC"),
                                  {{QStringLiteral("A"), pool.clientCode}, {QStringLiteral("D"), last}}));
            });
        out(QStringLiteral("  %1 rows, total value %2").arg(shown.rows.size()).arg(shown.totalValue, 0, 'f', 2));

        // Save: one unit of each of the first positive holdings.
        std::vector<PostLine> lines;
        for (const BulkHolding& h : shown.rows) {
            if (h.qty < 1) continue;
            lines.push_back({h.client, h.scrip, h.isin, h.qty, 1});
            if (int(lines.size()) >= p.value(saveRows).toInt()) break;
        }
        PostOptions post;
        post.settNo = QStringLiteral("OFBTOB");
        post.trfDate = day;
        post.from = pool;
        post.to = ben;
        qint64 pairs = 0;
        // The yardstick hands the same lines over, reads their pairs' holdings for the check and
        // writes both legs of each line with one INSERT ... SELECT, as the Save does.
        const TempTable yardLines{"BENCH_BULK_LINES", "K NUMBER(10), CL VARCHAR2(20), SC VARCHAR2(20), ISIN VARCHAR2(20), QTY NUMBER(15,3)"};
        ensureTempTable(db, yardLines);
        const QString yardName = QString::fromLatin1(yardLines.name);
        out(QStringLiteral("  yardstick: the lines loaded, their pairs' holdings read, one INSERT ... SELECT of both legs"));
        const bool saveOver = !compareToYardstick(
            "Bulk transfer Save", 2, o.runs(p), [&] { pairs = postBulkTransfer(s, post, lines).pairs; }, clean,
            [&] {
                Transaction tx(db);
                emptyTempTable(db, yardLines);
                auto bulk = db.bulkInsert(yardName, {"K", "CL", "SC", "ISIN", "QTY"});
                qint64 k = 0;
                for (const PostLine& l : lines) bulk->add({++k, l.client, l.scrip, l.isin, l.qty});
                bulk->finish();
                const Binds held{{QStringLiteral("A"), pool.clientCode}};
                readRows(db.query(QStringLiteral("SELECT T.CL, T.SC, SUM(COALESCE(D.DEBIT, 0) - COALESCE(D.CREDIT, 0))"
                                                 " FROM (SELECT DISTINCT CL, SC FROM %1) T JOIN SYSADM.DEMATLGR D"
                                                 " ON D.CLIENTTO = T.CL AND D.SCRIPCD = T.SC WHERE D.CLIENTCD || '' = :A"
                                                 " AND D.TRXTYPE = 'B' GROUP BY T.CL, T.SC")
                                      .arg(yardName),
                                  held));
                const Binds b{{QStringLiteral("A"), pool.clientCode}, {QStringLiteral("T"), ben.clientCode},
                              {QStringLiteral("D"), day}, {QStringLiteral("S"), post.settNo},
                              {QStringLiteral("FD"), pool.dpCode}, {QStringLiteral("FA"), pool.dpAccount},
                              {QStringLiteral("TD"), ben.dpCode}, {QStringLiteral("TA"), ben.dpAccount}};
                db.exec(QStringLiteral("INSERT INTO SYSADM.DEMATLGR (SCROLLNO, DDATE, SCROLLDATE, SETTNO, CLIENTCD, CLIENTTO, SCRIPCD,"
                                       " ISINCODE, DEBIT, CREDIT, TRXTYPE, DPCODE, ACNO, CLIENTDP, MKTTO, CONTROLNO)"
                                       " SELECT 'OFF-B', :D, :D, :S, CASE WHEN G.LEG = 1 THEN :A ELSE :T END, L.CL, L.SC, L.ISIN,"
                                       " CASE WHEN G.LEG = 1 THEN 0 ELSE L.QTY END, CASE WHEN G.LEG = 1 THEN L.QTY ELSE 0 END, 'B',"
                                       " CASE WHEN G.LEG = 1 THEN :TA ELSE :FA END, CASE WHEN G.LEG = 1 THEN :FA ELSE :TA END,"
                                       " CASE WHEN G.LEG = 1 THEN :FD ELSE :TD END, 'CC', L.K"
                                       " FROM %1 L CROSS JOIN (SELECT 1 AS LEG UNION ALL SELECT 2) G")
                            .arg(yardName),
                        b);
                tx.commit();
            },
            clean);
        out(QStringLiteral("  %1 pairs posted").arg(pairs));

        // The off-market file: the account's holdings, then pairs it does not hold.
        const int wanted = p.value(offLines).toInt();
        const QString path = bench.dir.filePath(QStringLiteral("offmkt.csv"));
        {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            int n = 0;
            for (const BulkHolding& h : shown.rows) {
                if (n >= wanted) break;
                if (h.qty < 1 || h.isin.isEmpty()) continue;
                f.write(QStringLiteral("%1,%2,,%3\n").arg(h.client, h.isin).arg(h.qty).toLatin1());
                ++n;
            }
            Result r = db.query(QStringLiteral("SELECT P.PAR_CODE, S.ISINCODE FROM SYSADM.PARTYMST P CROSS JOIN"
                                               " (SELECT ISINCODE FROM SYSADM.SHAREMST WHERE ISINCODE IS NOT NULL LIMIT 20) S"
                                               " WHERE P.PAR_CODE LIKE 'C%' ORDER BY S.ISINCODE, P.PAR_CODE LIMIT :N"),
                                {{QStringLiteral("N"), qint64(std::max(0, wanted - n))}});
            while (r.next()) f.write(QStringLiteral("%1,%2,,5\n").arg(r.row().text(0), r.row().text(1)).toLatin1());
        }
        OffMarketOptions off{path, day, QStringLiteral("OFBTOB"), pool, ben};
        OffMarketResult done;
        qint64 handLegs = 0;
        const TempTable yardTable{"BENCH_STOCK_TEMP",
                                  "CCODE VARCHAR2(10), ISIN_CODE VARCHAR2(12), ORGSCRIP_CD VARCHAR2(10), STOCK NUMBER(15,3), LINENO NUMBER(10)"};
        out(QStringLiteral("  yardstick: the bulk loader's load of the file plus one INSERT ... SELECT of both legs of the held lines"));
        const bool offOver = !compareToYardstick(
            "Bulk off-market import", 2, o.runs(p), [&] { done = importBulkOffMarket(s, off); }, clean,
            [&] {
                Transaction tx(db);
                emptyTempTable(db, yardTable);
                BulkLoadOptions lo;
                lo.table = QString::fromLatin1(yardTable.name);
                lo.fields = {LoadField(QStringLiteral("CCODE")), LoadField(QStringLiteral("ISIN_CODE")),
                             LoadField(QStringLiteral("ORGSCRIP_CD")), LoadField(QStringLiteral("STOCK"))};
                lo.enclosure = '"';
                lo.trailingNullCols = true;
                lo.trimAll = true;
                lo.recordNumberColumn = QStringLiteral("LINENO");
                BulkLoader(db, lo).load(path);
                const Binds b{{QStringLiteral("A"), pool.clientCode}, {QStringLiteral("T"), ben.clientCode}, {QStringLiteral("D"), day}};
                // The lines the account holds (a client's first line of a scrip), both legs each, from
                // one reading of its holdings (the lines outside: SQLite keeps a CROSS JOIN's order).
                handLegs = db.exec(QStringLiteral("INSERT INTO SYSADM.DEMATLGR (SCROLLNO, DDATE, SCROLLDATE, CLIENTCD, CLIENTTO, SCRIPCD, ISINCODE,"
                                       " DEBIT, CREDIT, TRXTYPE, MKTTO, CONTROLNO) SELECT 'OFF-B', :D, :D, CASE WHEN L.LEG = 1 THEN :A ELSE :T END,"
                                       " T.CCODE, S.SH_CODE, S.ISINCODE, CASE WHEN L.LEG = 1 THEN 0 ELSE T.STOCK END,"
                                       " CASE WHEN L.LEG = 1 THEN T.STOCK ELSE 0 END, 'B', 'CC', T.LINENO FROM (SELECT CCODE, ISIN_CODE, STOCK, LINENO,"
                                       " ROW_NUMBER() OVER (PARTITION BY CCODE, ISIN_CODE ORDER BY LINENO) AS RN FROM %1) T"
                                       " JOIN SYSADM.SHAREMST S ON S.ISINCODE = T.ISIN_CODE"
                                       " CROSS JOIN (SELECT CLIENTTO, SCRIPCD, SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) AS BAL"
                                       " FROM SYSADM.DEMATLGR WHERE CLIENTCD = :A AND TRXTYPE = 'B' GROUP BY CLIENTTO, SCRIPCD) H"
                                       " CROSS JOIN (SELECT 1 AS LEG UNION ALL SELECT 2) L"
                                       " WHERE T.RN = 1 AND T.STOCK > 0 AND H.CLIENTTO = T.CCODE AND H.SCRIPCD = S.SH_CODE AND H.BAL >= T.STOCK")
                            .arg(QString::fromLatin1(yardTable.name)),
                        b);
                tx.commit();
            },
            clean);
        out(QStringLiteral("  %1 lines loaded, %2 pairs posted, %3 exceptions (the yardstick: %4 pairs)")
                .arg(done.load.loaded)
                .arg(done.pairs)
                .arg(done.exceptions)
                .arg(handLegs / 2));
        clean();
        return (showOver || saveOver || offOver) && o.limit(p) > 0 ? 1 : 0;
    });
}
