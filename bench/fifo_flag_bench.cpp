// bench_fifo_flag: the FIFO "Flag Upd" run (one load of the funded trades and carried-in
// positions, the matching in memory, the work table and the owner's copy) of every client
// over the whole period against one hand-written INSERT ... SELECT of the same six sources
// into a TEMP table indexed as the work table, copied on into an owner's table as the run
// copies its rows (target 2), on the demo firm.
//
//   bench_fifo_flag (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                   [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
//
// The funded trades are the benchmark's own (FundedTrades.h), added once to the data source
// and kept.
#include <QCryptographicHash>

#include "DemoSource.h"
#include "FundedTrades.h"
#include "core/schema/work_tables/WorkTables.h"
#include "gains/FifoRun.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const TempTable kLoad{"BFIFO_LOAD", kLongTermLayout, {{"BFIFO_LOAD_IX1", "TRN_CLIENTCD, TRN_SCRIP"}}};
const char* const kCopy = "BFIFO_COPY";
const char* const kLoadColumns =
    "TRN_SCRIP, TRN_SYMBOL, TRN_DATE, TRN_CLIENTCD, TRN_QTY, TRN_MKTRATE, TRN_BALQTY, BADLA_RATE, TRANS_FLAG, TRN_SDATE, BROKTYPE,"
    " TRN_SLNO, TRN_SETTNO";

// A digest of the rows a statement returns, every column as text, numbers to two decimals.
QByteArray digest(Db& db, const QString& sql, const Binds& binds, qint64* rows = nullptr)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    qint64 n = 0;
    for (Result r = db.query(sql, binds); r.next();) {
        const Row& row = r.row();
        QStringList cells;
        for (int i = 0; i < row.size(); ++i) {
            const QVariant v = row.value(i);
            if (v.isNull()) cells << QStringLiteral("-");
            else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                cells << QString::number(row.num(i), 'f', 2);
            else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                cells << row.date(i).toString(Qt::ISODate);
            else
                cells << v.toString().trimmed();
        }
        h.addData(cells.join(QLatin1Char('|')).toUtf8());
        h.addData("\n");
        ++n;
    }
    if (rows) *rows = n;
    return h.result();
}

// The six sources by hand: the delivery trades (sources 1 to 4, which no trade meets twice)
// in one pass, the jobbing days grouped, the carried-in positions.
QString handLoad()
{
    const QString letter = QStringLiteral("SUBSTR(T.TRN_DELVSETTNO, 2, 1)");
    const QString head = QStringLiteral("SUBSTR(T.TRN_DELVSETTNO, 1, 2)");
    const QString rest = QStringLiteral("SUBSTR(T.TRN_DELVSETTNO, 3, 4)");
    const QString auction = QStringLiteral("(%1 IN ('A', 'I', 'Q', 'C') AND T.TRN_QTY > 0)").arg(letter);
    const QString sett = QStringLiteral("(SELECT MIN(S.PERIODFROM) FROM SYSADM.SETTFILE S WHERE S.SETTNO = CONCAT(CASE WHEN %1"
                                        " IN ('NA', 'NI', 'NQ', 'NC') THEN '%2' WHEN %1 = 'BA' THEN '%3' ELSE 'MN' END, %4))");
    const QString when = QStringLiteral("T.FUND_FLAG = 'Y' AND T.TRN_DATE BETWEEN :F AND :T");
    const QString sold = QStringLiteral("CASE WHEN T.TRN_QTY < 0 THEN 0 - ROUND(T.TRN_QTY) END");
    const QString bought = QStringLiteral("CASE WHEN T.TRN_QTY > 0 THEN ROUND(T.TRN_QTY) END");
    const QString average = QStringLiteral("COALESCE(ROUND(SUM(%1 * ROUND(T.TRN_MKTRATE, 4)) / NULLIF(SUM(%1), 0), 4), 0)");
    return QStringLiteral(
               "INSERT INTO BFIFO_LOAD (%10) SELECT * FROM (SELECT T.TRN_SCRIP, T.TRN_SYMBOL, CASE WHEN %1 THEN COALESCE(%2, %3) ELSE T.TRN_DATE END AS TRN_DATE,"
               " T.TRN_CLIENTCD, ROUND(T.TRN_QTY) AS Q, ROUND(T.TRN_MKTRATE, 4) AS R, 0 AS BQ, 0 AS BR, T.TRANS_FLAG, CAST(NULL AS DATE) AS SD,"
               " 'DL' AS BT, T.TRN_SLNO, T.TRN_SETTNO FROM SYSADM.TRNMAST_SUMM T WHERE %4 AND (%1"
               " OR %5 NOT IN ('N', 'R', 'A', 'P', 'I', 'Q', 'C', 'G')"
               " OR (T.TRN_BROKTYPE = 'DL' AND (%5 IN ('N', 'R', 'P', 'G') OR (%5 IN ('I', 'A', 'C', 'Q') AND T.TRN_QTY < 0))))) X"
               " WHERE X.TRN_DATE IS NOT NULL"
               " UNION ALL SELECT T.TRN_SCRIP, NULL, T.TRN_DATE, T.TRN_CLIENTCD, COALESCE(SUM(%6), 0), %7, COALESCE(SUM(%8), 0), %9,"
               " T.TRANS_FLAG, T.TRN_DATE, 'NN', '1', 'NN' FROM SYSADM.TRNMAST_SUMM T WHERE %4 AND T.TRN_BROKTYPE = 'NN'"
               " GROUP BY T.TRN_CLIENTCD, T.TRN_SCRIP, T.TRN_DATE, T.TRANS_FLAG"
               " UNION ALL SELECT O.TRN_SCRIP, O.TRN_SYMBOL, O.TRN_DATE, O.TRN_CLIENTCD, ROUND(O.TRN_QTY), ROUND(O.TRN_MKTRATE, 4),"
               " ROUND(O.TRN_BALQTY), ROUND(O.BADLA_RATE, 4), O.TRANS_FLAG, NULL, 'DL', O.TRN_SLNO, O.TRN_SETTNO"
               " FROM SYSADM.TRNMAST_MTF_OPN O WHERE O.TRN_DATE <= :T")
        .arg(auction, sett.arg(head, QStringLiteral("NN"), QStringLiteral("BR"), rest),
             sett.arg(head, QStringLiteral("NG"), QStringLiteral("BG"), rest), when, letter, sold, average.arg(sold), bought,
             average.arg(bought), QLatin1String(kLoadColumns));
}

// Per client and scrip the quantity bought and sold, and the jobbing rows' quantities: of the
// loaded rows (signed), and of the run's rows (matched parcels count on both sides, stock
// rows bought, unmatched sales sold).
const char* const kLoadedTotals =
    "SELECT TRN_CLIENTCD, TRN_SCRIP, SUM(CASE WHEN TRN_QTY > 0 THEN TRN_QTY ELSE 0 END),"
    " SUM(CASE WHEN TRN_QTY < 0 THEN 0 - TRN_QTY ELSE 0 END) FROM BFIFO_LOAD WHERE BROKTYPE = 'DL'"
    " GROUP BY TRN_CLIENTCD, TRN_SCRIP ORDER BY TRN_CLIENTCD, TRN_SCRIP";
const char* const kRunTotals =
    "SELECT TRN_CLIENTCD, TRN_SCRIP, SUM(CASE WHEN TRANS_FLAG = 'M' THEN TRN_QTY WHEN TRANS_FLAG = 'D' THEN TRN_BALQTY ELSE 0 END),"
    " SUM(CASE WHEN TRANS_FLAG = 'D' THEN 0 ELSE TRN_QTY END) FROM LONGTERMTEMP_M WHERE BROKTYPE = 'DL'"
    " GROUP BY TRN_CLIENTCD, TRN_SCRIP ORDER BY TRN_CLIENTCD, TRN_SCRIP";
const char* const kJobbing =
    "SELECT TRN_CLIENTCD, TRN_SCRIP, TRN_DATE, COALESCE(TRANS_FLAG, '-'), TRN_QTY, TRN_BALQTY FROM %1 WHERE BROKTYPE = 'NN'"
    " ORDER BY TRN_CLIENTCD, TRN_SCRIP, TRN_DATE, COALESCE(TRANS_FLAG, '-')";

}  // namespace

int main(int argc, char** argv)
{
    return runDemoBench(
        argc, argv, QStringLiteral("The FIFO flagging run against one hand-written INSERT ... SELECT of its six sources."), {},
        [](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
            auto made = openDemo(ci, p, o.demo);
            addFundedTrades(*made);
            DemoSession bench(ci);
            Session& s = bench.session;
            Db& db = s.db();
            gains::FifoRunOptions run;
            run.from = db.first(QStringLiteral("SELECT MIN(TRN_DATE) FROM SYSADM.TRNMAST_SUMM WHERE FUND_FLAG = 'Y'"))->date(0);
            run.to = demoAsOn(db, p, o.demo);
            run.rate = gains::FifoRate::Market;
            const Binds period{{QStringLiteral("F"), run.from}, {QStringLiteral("T"), run.to}};
            const qint64 trades = db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.TRNMAST_SUMM WHERE FUND_FLAG = 'Y'"
                                                           " AND TRN_DATE BETWEEN :F AND :T"),
                                            period)
                                      .toLongLong();
            const qint64 carried = db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.TRNMAST_MTF_OPN")).toLongLong();
            out(QStringLiteral("%1: FIFO run of %2 to %3, %4 funded trades, %5 positions carried in")
                    .arg(engineName(ci.engine), run.from.toString(Qt::ISODate), run.to.toString(Qt::ISODate))
                    .arg(trades)
                    .arg(carried));

            qint64 rows = 0;
            const auto ours = [&] { rows = gains::runFifo(s, run).rows; };
            // The run's copy: an owner's table of the same layout, emptied whole and refilled.
            const QString copy = s.table(QLatin1String(kCopy));
            ddl::dropTable(db, s.USER, QLatin1String(kCopy));
            ddl::createTable(db, s.USER, QLatin1String(kCopy), QString::fromLatin1(kLongTermLayout));
            const auto hand = [&] {
                Transaction tx(db);
                emptyTempTable(db, kLoad);
                db.exec(QStringLiteral("DROP INDEX IF EXISTS %1BFIFO_LOAD_IX1")
                            .arg(db.engine() == Engine::Sqlite ? QStringLiteral("temp.") : QStringLiteral("pg_temp.")));
                db.exec(handLoad(), period);
                indexTempTable(db, kLoad);
                ddl::truncate(db, s.USER, QLatin1String(kCopy));
                db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM BFIFO_LOAD").arg(copy, QLatin1String(kLoadColumns)));
                tx.commit();
            };
            // Both once before the timing: the run's rows must account for every loaded row.
            ours();
            hand();
            qint64 pairs = 0, handPairs = 0, jobbing = 0, handJobbing = 0;
            const QByteArray runTotals = digest(db, QLatin1String(kRunTotals), {}, &pairs);
            const QByteArray loadedTotals = digest(db, QLatin1String(kLoadedTotals), {}, &handPairs);
            const QByteArray runJobbing = digest(db, QString::fromLatin1(kJobbing).arg(QStringLiteral("LONGTERMTEMP_M")), {}, &jobbing);
            const QByteArray loadedJobbing = digest(db, QString::fromLatin1(kJobbing).arg(QStringLiteral("BFIFO_LOAD")), {}, &handJobbing);
            const qint64 loaded = db.scalar(QStringLiteral("SELECT COUNT(*) FROM BFIFO_LOAD")).toLongLong();
            if (pairs == 0 || runTotals != loadedTotals || runJobbing != loadedJobbing) {
                out(QStringLiteral("The run (%1 client-scrip totals, %2 jobbing rows) and the statement (%3, %4) differ.")
                        .arg(pairs)
                        .arg(jobbing)
                        .arg(handPairs)
                        .arg(handJobbing));
                return 1;
            }
            out(QStringLiteral("  %1 rows written from %2 loaded: the same %3 client-scrip totals and %4 jobbing rows as the statement")
                    .arg(rows)
                    .arg(loaded)
                    .arg(pairs)
                    .arg(jobbing));
            out(QStringLiteral("  yardstick: one INSERT ... SELECT of the same six sources into a TEMP table indexed after the load as"
                               " the work table, its rows copied into an owner's table emptied first, committed"));
            const bool over = !compareToYardstick("Flag Upd", 2, o.runs(p), ours, [] {}, hand);
            ddl::dropTable(db, s.USER, QLatin1String(kCopy));
            return over && o.limit(p) > 0 ? 1 : 0;
        });
}
