// bench_early_payin: the early pay-in posting of one settlement's values from the imported file
// (each client's value credited on its "E-" account in two parts and reversed on the payout
// date, six ledger rows per client under one number) against one hand-written INSERT ... SELECT
// of all the legs (target 2), and the value query alone against one grouped statement (target
// 1.5), on the demo firm. The settlement, its sales (two scrips for every client) and the file's
// rows (all or part of each sale) are the benchmark's own, removed at the end; the posting's
// accounts are made by a first run, which is checked against the statement before the timing.
//
//   bench_early_payin (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                     [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
#include <QCryptographicHash>

#include "DemoSource.h"
#include "core/schema/OwnTable.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "platform/db/Ddl.h"
#include "postings/early_payin/EarlyPayinPosting.h"
#include "postings/early_payin/EarlyPayinValue.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const QString kSett = QStringLiteral("NG99999");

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
        argc, argv, QStringLiteral("The early pay-in posting and its value query against hand-written statements."), {},
        [](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
            auto made = openDemo(ci, p, o.demo);
            DemoSession bench(ci);
            Session& s = bench.session;
            Db& db = s.db();
            ensureTable(s, kEarlyPayin);
            const QDate credit = demoAsOn(db, p, o.demo).addYears(1);
            const QDate payout = credit.addDays(1), next = credit.addDays(2);
            const Binds run{{QStringLiteral("S"), kSett}, {QStringLiteral("D"), credit}};
            const QString runRows = QStringLiteral("SUBSTR(BILLNO, 1, 3) = 'EPI' AND SETTNO = :S AND CHQNO = 'EPI' AND TR_DATE = :D");
            const auto clearRun = [&] {
                Transaction tx(db);
                db.exec(QStringLiteral("DELETE FROM SYSADM.PARTYTRN WHERE %1").arg(runRows), run);
                tx.commit();
            };
            const auto clearInput = [&] {
                Transaction tx(db);
                db.exec(QStringLiteral("DELETE FROM SYSADM.TRNMAST_SUMM WHERE TRN_SETTNO = :S"), run);
                db.exec(QStringLiteral("DELETE FROM SYSADM.EARLY_PAYIN WHERE SETTNO = :S AND DDATE = :D"), run);
                tx.commit();
            };
            const bool accountsBefore =
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST WHERE PAR_CODE LIKE 'E-%'")).toLongLong() > 0;
            clearRun();
            clearInput();
            // Two sales of every client, the second in two trades; the file delivers all of the
            // first and part of the second (a third of the clients more than they sold).
            qint64 sales = 0, lines = 0;
            {
                Transaction tx(db);
                const QString clients = QStringLiteral(
                    "SELECT PAR_CODE, ROW_NUMBER() OVER (ORDER BY PAR_CODE) AS N FROM SYSADM.PARTYMST WHERE PAR_CODE LIKE 'C%'");
                const QString scrips = QStringLiteral(
                    "SELECT SH_CODE, ROW_NUMBER() OVER (ORDER BY SH_CODE) AS K FROM SYSADM.SHAREMST WHERE SH_CODE IS NOT NULL");
                sales = db.exec(QStringLiteral("INSERT INTO SYSADM.TRNMAST_SUMM (TRN_CLIENTCD, TRN_SCRIP, TRN_DATE, TRN_SETTNO, TRN_QTY,"
                                               " TRN_MKTRATE, TRN_BROKTYPE) SELECT C.PAR_CODE, S.SH_CODE, :D, :S, 0 - (10 + MOD(C.N, 90)) * T.F,"
                                               " 100 + MOD(C.N * 7 + S.K, 400) + T.F / 4.0, 'DL'"
                                               " FROM (%1) C CROSS JOIN (%2) S CROSS JOIN (SELECT 1 AS F UNION ALL SELECT 2) T"
                                               " WHERE S.K <= 2 AND (S.K = 2 OR T.F = 1)")
                                    .arg(clients, scrips),
                                run);
                lines = db.exec(QStringLiteral("INSERT INTO SYSADM.EARLY_PAYIN (DDATE, SETTNO, CODE, SCRIPCD, QTY, SUCCESS)"
                                               " SELECT :D, :S, C.PAR_CODE, S.SH_CODE, CASE WHEN S.K = 1 THEN 10 + MOD(C.N, 90)"
                                               " WHEN MOD(C.N, 3) = 0 THEN 500 ELSE 5 + MOD(C.N, 20) END, 'S'"
                                               " FROM (%1) C CROSS JOIN (%2) S WHERE S.K <= 2")
                                    .arg(clients, scrips),
                                run);
                tx.commit();
            }
            ddl::analyze(db, QStringLiteral("SYSADM"), QStringLiteral("TRNMAST_SUMM"));
            ddl::analyze(db, QStringLiteral("SYSADM"), QStringLiteral("EARLY_PAYIN"));
            out(QStringLiteral("%1: early pay-in of settlement %2 on %3, %4 sale lines, %5 file lines")
                    .arg(engineName(ci.engine), kSett, credit.toString(Qt::ISODate))
                    .arg(sales)
                    .arg(lines));

            early_payin::PostingRun post;
            post.creditDate = credit.toString(QStringLiteral("dd-MM-yyyy"));
            post.settNo = kSett;
            post.controlCode = QStringLiteral("EPICTRL");
            post.payoutDate = payout.toString(QStringLiteral("dd-MM-yyyy"));
            post.nextDate = next.toString(QStringLiteral("dd-MM-yyyy"));
            post.block = false;
            post.fileImport = true;

            // The value query by hand: the file's quantity capped at the sale, at the average
            // selling rate, summed per client; the settlement is of the 80 % variant.
            const QString values = QStringLiteral(
                "WITH Z1 AS (SELECT TRN_CLIENTCD, TRN_SCRIP, ROUND(ABS(SUM(TRN_QTY * TRN_MKTRATE)) / ABS(SUM(TRN_QTY)), 2) AS AVG,"
                " ABS(SUM(TRN_QTY)) AS QTY1 FROM SYSADM.TRNMAST_SUMM WHERE TRN_SETTNO = :S AND TRN_QTY < 0"
                " AND NVL(TRN_BROKTYPE, 'DL') = 'DL' AND TRN_CLIENTCD <> 'CNSE' GROUP BY TRN_CLIENTCD, TRN_SCRIP),"
                " W AS (SELECT E.CODE, ROUND(SUM(LEAST(E.QTY, Z1.QTY1) * Z1.AVG), 2) AS VAL FROM (SELECT CODE, SCRIPCD, SUM(QTY) AS QTY"
                " FROM SYSADM.EARLY_PAYIN WHERE DDATE = :D AND SETTNO = :S AND SUCCESS = 'S' AND CODE NOT LIKE 'M-%'"
                " GROUP BY CODE, SCRIPCD) E JOIN Z1 ON Z1.TRN_CLIENTCD = E.CODE AND Z1.TRN_SCRIP = E.SCRIPCD GROUP BY E.CODE)");
            const QString valueSelect = values + QStringLiteral(
                " SELECT CODE, ROUND(VAL * 0.80, 2) AS AMT, ROUND(VAL * 0.80, 2) AS PER_80, ROUND(VAL - ROUND(VAL * 0.80, 2), 2) AS PER_20"
                " FROM W ORDER BY CODE");
            // All the legs by hand: per client a number, the two parts on the credit and next
            // dates and the reversal on the payout date, each as the client's and the control's row.
            const QString hand = QStringLiteral(
                "INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, TR_DATE, NARR, DEBIT, CREDIT, BILLNO, SETTNO, SEGMENT,"
                " TRN_TYPE, CONTROLNO, TRN_FLAG, CHQNO, ETAX_CLIENT) %1,"
                " A AS (SELECT CONCAT('E-', CODE) AS AC, ROUND(VAL * 0.80, 2) AS P80, ROUND(VAL - ROUND(VAL * 0.80, 2), 2) AS P20,"
                " (SELECT COALESCE(MAX(CONTROLNO), 0) FROM SYSADM.PARTYTRN) + ROW_NUMBER() OVER (ORDER BY CODE) AS NO FROM W WHERE VAL <> 0),"
                " G AS (SELECT 1 AS K, :D AS WD, :D AS VD UNION ALL SELECT 2, :N, :D UNION ALL SELECT 3, :P, :P),"
                " L AS (SELECT 1 AS LEG UNION ALL SELECT 2)"
                " SELECT CASE WHEN L.LEG = 1 THEN A.AC ELSE :CT END, G.WD, G.VD, :D,"
                " CONCAT(CASE WHEN G.K = 3 THEN 'Reversal ' END, 'Early Payin Posting-(', :S, ')-', A.AC),"
                " CASE WHEN (G.K = 3) = (L.LEG = 1) THEN CASE WHEN G.K = 2 THEN A.P20 ELSE A.P80 END ELSE 0 END,"
                " CASE WHEN (G.K = 3) = (L.LEG = 1) THEN 0 ELSE CASE WHEN G.K = 2 THEN A.P20 ELSE A.P80 END END,"
                " CONCAT(CASE WHEN G.K = 3 THEN 'EPIR/' ELSE 'EPI/' END, A.AC, '-', :S), :S, 'NSE', 'N', A.NO, 'N', 'EPI',"
                " CASE WHEN L.LEG = 1 THEN :CT ELSE A.AC END FROM A CROSS JOIN G CROSS JOIN L").arg(values);
            const Binds handBinds{{QStringLiteral("S"), kSett}, {QStringLiteral("D"), credit}, {QStringLiteral("N"), next},
                                  {QStringLiteral("P"), payout}, {QStringLiteral("CT"), post.controlCode}};
            const QString written = QStringLiteral(
                "SELECT PARTY_CD, WDATE, VALUE_DATE, TR_DATE, NARR, DEBIT, CREDIT, BILLNO, SEGMENT, TRN_TYPE, TRN_FLAG, ETAX_CLIENT,"
                " COUNT(*) OVER (PARTITION BY CONTROLNO), COUNT(*) OVER (PARTITION BY CONTROLNO,"
                " CASE WHEN PARTY_CD = 'EPICTRL' THEN ETAX_CLIENT ELSE PARTY_CD END)"
                " FROM SYSADM.PARTYTRN WHERE %1 ORDER BY PARTY_CD, WDATE, BILLNO, DEBIT, CREDIT, ETAX_CLIENT").arg(runRows);

            // A first run makes the accounts; its rows must be the statement's.
            early_payin::PostResult result = early_payin::POST(s, post);
            qint64 oursRows = 0, handRows = 0;
            const QByteArray oursRun = digest(db, written, run, &oursRows);
            clearRun();
            {
                Transaction tx(db);
                db.exec(hand, handBinds);
                tx.commit();
            }
            const QByteArray handRun = digest(db, written, run, &handRows);
            clearRun();
            if (result.pairs == 0 || oursRun != handRun) {
                out(QStringLiteral("The posting (%1 rows) and the statement (%2 rows) differ.").arg(oursRows).arg(handRows));
                clearInput();
                return 1;
            }
            out(QStringLiteral("  %1 clients, %2 pairs, the same %3 rows as the statement").arg(result.clients).arg(result.pairs).arg(oursRows));

            out(QStringLiteral("  yardstick: one INSERT ... SELECT of all the legs"));
            const bool postOver = !compareToYardstick(
                "early pay-in posting", 2, o.runs(p), [&] { result = early_payin::POST(s, post); }, clearRun,
                [&] {
                    Transaction tx(db);
                    db.exec(hand, handBinds);
                    tx.commit();
                },
                clearRun);

            early_payin::ValueOptions vo;
            vo.settNo = kSett;
            vo.creditDate = post.creditDate;
            vo.fileImport = true;
            const early_payin::ValueQuery q = early_payin::SHOW_PELKO(s, vo);
            qint64 valueRows = 0, handValueRows = 0;
            QByteArray oursValues, handValues;
            out(QStringLiteral("  yardstick: one grouped statement of the same values"));
            const bool valueOver = !compareToYardstick(
                "value query", 1.5, o.runs(p), [&] { oursValues = digest(db, q.sql, q.binds, &valueRows); }, [] {},
                [&] { handValues = digest(db, valueSelect, run, &handValueRows); });
            clearInput();
            if (!accountsBefore) {
                Transaction tx(db);
                db.exec(QStringLiteral("DELETE FROM SYSADM.PARTYMST WHERE PAR_CODE LIKE 'E-%' AND PAR_NAME LIKE 'EARLY PAYIN-%'"));
                tx.commit();
            }
            if (oursValues != handValues) {
                out(QStringLiteral("The value query (%1 rows) and the statement (%2 rows) differ.").arg(valueRows).arg(handValueRows));
                return 1;
            }
            out(QStringLiteral("  %1 client values, the same as the statement's").arg(valueRows));
            return (postOver || valueOver) && o.limit(p) > 0 ? 1 : 0;
        });
}
