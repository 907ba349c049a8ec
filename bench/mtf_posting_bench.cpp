// bench_mtf_posting: the MTF funded-value posting of a date on which every client of the demo
// firm has an adjustment (MTF_PCR; some round to nothing) against one hand-written INSERT ...
// SELECT of both legs (target 1.5), on the demo firm. The date's adjustments are the
// benchmark's own; clients without an MTF funding account get one ("BG-<code>") for the run,
// and everything is taken back at the end. A first run is checked against the statement.
//
//   bench_mtf_posting (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                     [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
#include <QCryptographicHash>

#include "DemoSource.h"
#include "gains/mtf_posting/MtfPost.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

// A digest of the rows a statement returns, every column as text, amounts to the paisa.
QByteArray digest(Db& db, const QString& sql, const Binds& binds, qint64* rows = nullptr)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    qint64 n = 0;
    Result r = db.query(sql, binds);
    while (r.next()) {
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

}  // namespace

int main(int argc, char** argv)
{
    return runDemoBench(
        argc, argv, QStringLiteral("The MTF funded-value posting of a date against one hand-written insert."), {},
        [](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
            auto made = openDemo(ci, p, o.demo);
            DemoSession bench(ci);
            Session& s = bench.session;
            Db& db = s.db();
            const QDate day = demoAsOn(db, p, o.demo).addYears(1);
            const QDate postDay = day.addDays(1);
            const Binds run{{QStringLiteral("D"), day}};
            const QString runRows = QStringLiteral("VALUE_DATE = :D AND SCRIPCD = 'MTF' AND CBILLNO = 'MTF'");
            const auto clearRun = [&] {
                Transaction tx(db);
                db.exec(QStringLiteral("DELETE FROM SYSADM.PARTYTRN WHERE %1").arg(runRows), run);
                tx.commit();
            };
            const auto clearInput = [&] {
                Transaction tx(db);
                db.exec(QStringLiteral("DELETE FROM SYSADM.MTF_PCR WHERE MGNDATE = :D"), run);
                db.exec(QStringLiteral("UPDATE SYSADM.PARTYMST SET MGNCODE = NULL WHERE SUBSTR(MGNCODE, 1, 3) = 'BG-'"));
                tx.commit();
            };
            clearRun();
            clearInput();
            qint64 amounts = 0;
            {
                Transaction tx(db);
                db.exec(QStringLiteral("UPDATE SYSADM.PARTYMST SET MGNCODE = CONCAT('BG-', PAR_CODE)"
                                       " WHERE PAR_CODE LIKE 'C%' AND MGNCODE IS NULL"));
                // Credits and debits; one client in fifty rounds to nothing.
                amounts = db.exec(QStringLiteral("INSERT INTO SYSADM.MTF_PCR (MGNDATE, CCODE, PL)"
                                                 " SELECT :D, C.PAR_CODE, CASE WHEN MOD(C.N, 50) = 7 THEN 0.004"
                                                 " WHEN MOD(C.N, 3) = 0 THEN -(100 + MOD(C.N * 7, 9000) + 0.125)"
                                                 " ELSE 250 + MOD(C.N * 13, 20000) + 0.565 END"
                                                 " FROM (SELECT PAR_CODE, ROW_NUMBER() OVER (ORDER BY PAR_CODE) AS N"
                                                 " FROM SYSADM.PARTYMST WHERE PAR_CODE LIKE 'C%') C"),
                                  run);
                tx.commit();
            }
            ddl::analyze(db, QStringLiteral("SYSADM"), QStringLiteral("MTF_PCR"));
            ddl::analyze(db, QStringLiteral("SYSADM"), QStringLiteral("PARTYMST"));
            out(QStringLiteral("%1: MTF posting of %2 on %3, %4 client adjustments")
                    .arg(engineName(ci.engine), day.toString(Qt::ISODate), postDay.toString(Qt::ISODate))
                    .arg(amounts));

            gains::MtfPostOptions post;
            post.dateText = day.toString(QStringLiteral("dd-MM-yyyy"));
            post.postDateText = postDay.toString(QStringLiteral("dd-MM-yyyy"));

            // Both legs by hand: the client's and the funding account's row of every client
            // whose amount is not 0 to the paisa, under one number.
            const QString hand = QStringLiteral(
                "INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, TR_DATE, NARR, DEBIT, CREDIT, BILLNO, CHQNO, SCRIPCD,"
                " TRN_TYPE, QTY, RATE, MKT_RATE, BROK, STAX, POSTED, CONTROLNO, CBILLNO, SBILLNO, SEGMENT, ETAX_CLIENT)"
                " WITH A AS (SELECT M.CCODE, P.MGNCODE, ROUND(M.PL, 2) AS AMT FROM SYSADM.MTF_PCR M"
                " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = M.CCODE WHERE M.MGNDATE = :D AND P.MGNCODE IS NOT NULL"
                " AND ROUND(M.PL, 2) <> 0), L AS (SELECT 1 AS LEG UNION ALL SELECT 2)"
                " SELECT CASE WHEN L.LEG = 1 THEN A.CCODE ELSE A.MGNCODE END, :W, :D, :D, :N,"
                " CASE WHEN (L.LEG = 1) = (A.AMT < 0) THEN ABS(A.AMT) ELSE 0 END,"
                " CASE WHEN (L.LEG = 1) = (A.AMT < 0) THEN 0 ELSE ABS(A.AMT) END,"
                " CONCAT('MTF-', A.CCODE), '0', 'MTF', 'F', 0, 0, 0, 0, 0, 'Y', :C, 'MTF', 'MTF', 'NSE',"
                " CASE WHEN L.LEG = 2 THEN A.CCODE END FROM A CROSS JOIN L");
            const Binds handBinds{{QStringLiteral("D"), day},
                                  {QStringLiteral("W"), postDay},
                                  {QStringLiteral("N"), QString::fromLatin1(gains::kMtfPostNarration)},
                                  {QStringLiteral("C"), 1}};
            const QString written = QStringLiteral(
                "SELECT PARTY_CD, WDATE, VALUE_DATE, TR_DATE, NARR, DEBIT, CREDIT, BILLNO, CHQNO, SCRIPCD, TRN_TYPE, QTY, RATE,"
                " MKT_RATE, BROK, STAX, POSTED, CBILLNO, SBILLNO, SEGMENT, ETAX_CLIENT, COUNT(*) OVER (PARTITION BY CONTROLNO)"
                " FROM SYSADM.PARTYTRN WHERE %1 ORDER BY BILLNO, PARTY_CD").arg(runRows);
            const auto handRun = [&] {
                Transaction tx(db);
                db.exec(hand, handBinds);
                tx.commit();
            };

            // A first run; its rows must be the statement's.
            gains::MtfPostResult result = gains::POST(s, post);
            qint64 oursRows = 0, handRows = 0;
            const QByteArray ours = digest(db, written, run, &oursRows);
            clearRun();
            handRun();
            const QByteArray mine = digest(db, written, run, &handRows);
            clearRun();
            if (result.pairs == 0 || ours != mine) {
                out(QStringLiteral("The posting (%1 rows) and the statement (%2 rows) differ.").arg(oursRows).arg(handRows));
                clearInput();
                return 1;
            }
            out(QStringLiteral("  %1 pairs, the same %2 rows as the statement").arg(result.pairs).arg(oursRows));

            out(QStringLiteral("  yardstick: one INSERT ... SELECT of both legs"));
            const bool over = !compareToYardstick(
                "MTF posting", 1.5, o.runs(p), [&] { result = gains::POST(s, post); }, clearRun,
                [&] { handRun(); }, clearRun);
            clearInput();
            return over && o.limit(p) > 0 ? 1 : 0;
        });
}
