// bench_t5_range: the T5 debit screen's Calc of its ten "NG" pay-in dates (the ledger read once
// for all of them, then the securities steps of each date, results in T5DEBIT_RANGE, target
// ratio 2) against one ledger statement of ten conditional sums plus the securities steps of
// each date written by hand; and its ageing grid query over the stored debits against one
// hand-written statement (target 1.2), on the demo firm. The results of both sides are
// compared before the times count. The date is the fifth-last "NG" pay-in date, so later
// settlements exist.
//
//   bench_t5_range (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                  [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
#include <QCryptographicHash>
#include <algorithm>

#include "DemoSource.h"
#include "core/schema/work_tables/SecuritiesWorkTables.h"
#include "core/schema/work_tables/TempTable.h"
#include "platform/db/Ddl.h"
#include "postings/t5_range/T5Range.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const char* const kLayout = "CLIENTCD VARCHAR2(20), SCRIPCD VARCHAR2(50), NET NUMBER, TAX NUMBER, TOTAL NUMBER(14,2), SETTNO VARCHAR2(15)";
const TempTable kToday{"BTR_TODAY", kLayout, {{"BTR_TODAY_IX1", "CLIENTCD, SCRIPCD"}}};
const TempTable kNet{"BTR_NET", kLayout};
const TempTable kTotal{"BTR_TOTAL", kLayout, {{"BTR_TOTAL_IX1", "CLIENTCD, SCRIPCD"}}};
const TempTable kFinal{"BTR_FINAL", kLayout};
const TempTable kDetail{"BTR_DETAIL", "TDATE DATE, CODE VARCHAR2(20), SCRIP VARCHAR2(50), T5_DEBIT NUMBER(14,2)",
                        {{"BTR_DETAIL_IX1", "TDATE, CODE"}}};
const TempTable kDebit{"BTR_DEBIT", "TDATE DATE, CODE VARCHAR2(20), T5_DEBIT NUMBER(14,2)"};
const QString kLedger = QStringLiteral("BTR_LEDGER");

// A digest of the rows a statement returns in any order, every column as text, amounts to the paisa.
QByteArray digest(Db& db, const QString& sql, const Binds& binds, qint64* rows = nullptr)
{
    QStringList lines;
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
        lines << cells.join(QLatin1Char('|'));
    }
    std::sort(lines.begin(), lines.end());
    if (rows) *rows = lines.size();
    return QCryptographicHash::hash(lines.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1);
}

// Trades of the settlements whose pay-in date meets `payin`.
QString trades(const QString& payin, const QString& scripSum, const QString& funded)
{
    return QStringLiteral(
               "SELECT S.CLIENTCD, S.SCRIPCD, S.SETTNO, S.NETVALUE AS NET, COALESCE(S.PURBROK, 0) + COALESCE(S.SALEBROK, 0)"
               " + COALESCE(S.NSETAX, 0) + COALESCE(S.STAMP, 0) + COALESCE(S.STT, 0) + COALESCE(S.TAX1, 0) + COALESCE(S.TAX2, 0)"
               " + COALESCE(S.TAX3, 0) + COALESCE(S.CGST, 0) + COALESCE(S.SGST, 0) + COALESCE(S.IGST, 0) + COALESCE(S.UTT, 0) AS TAX"
               " FROM SYSADM.SCRIPSUM S WHERE S.SETTNO IN (SELECT SETTNO FROM SYSADM.SETTFILE WHERE PAYINDATE %1)%2"
               " UNION ALL SELECT T.TRN_CLIENTCD, T.TRN_SCRIP, T.TRN_SETTNO, T.TRN_QTY * T.TRN_MKTRATE, 0 - COALESCE(T.TRN_BROK, 0)"
               " FROM SYSADM.TRNMAST_SUMM T WHERE T.TRN_SETTNO IN (SELECT SETTNO FROM SYSADM.SETTFILE WHERE PAYINDATE %1)"
               " AND T.FUND_FLAG = 'Y'%3")
        .arg(payin, scripSum, funded);
}

// The whole Calc by hand: the ledger's opening and later receipts of the ten dates in one
// grouped statement, then per date the position, the later trades, the cap on later sales and
// the parts.
void handCalc(Db& db, const std::vector<QDate>& dates)
{
    const QString amount = QStringLiteral("COALESCE(L.CREDIT, 0) - COALESCE(L.DEBIT, 0)");
    QStringList sums;
    Binds all;
    for (size_t k = 0; k < dates.size(); ++k) {
        const QString t = QStringLiteral(":T%1").arg(k);
        all.push_back({t.mid(1), dates[k]});
        sums << QStringLiteral("SUM(CASE WHEN L.WDATE <= %1 THEN %2 END) AS O%3").arg(t, amount).arg(k)
             << QStringLiteral("SUM(CASE WHEN L.WDATE > %1 AND L.CREDIT > 0 AND COALESCE(L.BILLNO, '-') NOT LIKE 'DLV%' THEN %2 END)"
                               " AS A%3")
                    .arg(t, amount)
                    .arg(k);
    }
    ddl::dropTempTable(db, kLedger);
    ddl::createTempTableAs(db, kLedger,
                           QStringLiteral("SELECT L.PARTY_CD AS CODE, %1 FROM SYSADM.PARTYTRN L JOIN SYSADM.PARTYMST P ON P.PAR_CODE = L.PARTY_CD"
                                          " WHERE COALESCE(L.TRN_TYPE, 'N') <> 'M' AND COALESCE(L.ETAX_CLIENT, '-') <> 'B18'"
                                          " AND COALESCE(L.CHQNO, '-') NOT IN ('OPTLOS', 'EPI') AND COALESCE(L.CHQNO, '-') NOT LIKE 'INTER%'"
                                          " AND COALESCE(L.BILLNO, '-') NOT LIKE 'TRF-%' AND P.GROUPLEVEL1 LIKE 'Sun%' GROUP BY L.PARTY_CD")
                               .arg(sums.join(QStringLiteral(", "))),
                           all);
    emptyTempTable(db, kDetail);
    emptyTempTable(db, kDebit);
    for (size_t k = 0; k < dates.size(); ++k) {
        const Binds b{{QStringLiteral("D"), dates[k]}};
        Transaction tx(db);
        for (const TempTable* t : {&kToday, &kNet, &kTotal, &kFinal}) emptyTempTable(db, *t);
        db.exec(QStringLiteral("INSERT INTO BTR_TODAY (CLIENTCD, SCRIPCD, TOTAL) SELECT CLIENTCD, SCRIPCD, ABS(ROUND(SUM(NET) - SUM(TAX), 2))"
                               " FROM (%1) X GROUP BY CLIENTCD, SCRIPCD HAVING ROUND(SUM(NET) - SUM(TAX), 2) < 0")
                    .arg(trades(QStringLiteral("= :D"), QStringLiteral(" AND S.JDFLAG = 'D'"),
                                QStringLiteral(" AND T.TRN_QTY > 0 AND COALESCE(T.TRN_BROKTYPE, 'DL') = 'DL'"))),
                b);
        indexTempTable(db, kToday);
        db.exec(QStringLiteral("INSERT INTO BTR_NET (CLIENTCD, SCRIPCD, NET, TAX, TOTAL, SETTNO) SELECT L.CLIENTCD, L.SCRIPCD, SUM(L.NET),"
                               " SUM(L.TAX), ROUND(SUM(L.NET) - SUM(L.TAX), 2), CASE WHEN H.CLIENTCD IS NOT NULL THEN L.SETTNO END"
                               " FROM (%1) L LEFT JOIN BTR_TODAY H ON H.CLIENTCD = L.CLIENTCD AND H.SCRIPCD = L.SCRIPCD"
                               " GROUP BY L.CLIENTCD, L.SCRIPCD, CASE WHEN H.CLIENTCD IS NOT NULL THEN L.SETTNO END")
                    .arg(trades(QStringLiteral("> :D"), {}, {})),
                b);
        db.exec(QStringLiteral("UPDATE BTR_NET SET SETTNO = CASE WHEN TOTAL < 0 THEN NULL ELSE 'S' END WHERE SETTNO IS NOT NULL"));
        db.exec(QStringLiteral("INSERT INTO BTR_TOTAL (CLIENTCD, SCRIPCD, NET, TAX, TOTAL, SETTNO) SELECT CLIENTCD, SCRIPCD, SUM(NET), SUM(TAX),"
                               " ROUND(SUM(TOTAL), 2), SETTNO FROM BTR_NET GROUP BY CLIENTCD, SCRIPCD, SETTNO"));
        indexTempTable(db, kTotal);
        db.exec(QStringLiteral("INSERT INTO BTR_TOTAL (CLIENTCD, SCRIPCD, TOTAL) SELECT S.CLIENTCD, S.SCRIPCD, ROUND(S.TOTAL - H.TOTAL, 2)"
                               " FROM BTR_TOTAL S JOIN BTR_TODAY H ON H.CLIENTCD = S.CLIENTCD AND H.SCRIPCD = S.SCRIPCD"
                               " WHERE S.SETTNO = 'S' AND S.TOTAL > H.TOTAL"));
        db.exec(QStringLiteral("UPDATE BTR_TOTAL SET TOTAL = (SELECT H.TOTAL FROM BTR_TODAY H WHERE H.CLIENTCD = BTR_TOTAL.CLIENTCD"
                               " AND H.SCRIPCD = BTR_TOTAL.SCRIPCD) WHERE SETTNO = 'S' AND TOTAL > (SELECT H.TOTAL FROM BTR_TODAY H"
                               " WHERE H.CLIENTCD = BTR_TOTAL.CLIENTCD AND H.SCRIPCD = BTR_TOTAL.SCRIPCD)"));
        db.exec(QStringLiteral("INSERT INTO BTR_FINAL (CLIENTCD, SCRIPCD, TOTAL, SETTNO) SELECT CLIENTCD, SCRIPCD, ROUND(SUM(TOTAL), 2), SETTNO"
                               " FROM BTR_TOTAL GROUP BY CLIENTCD, SCRIPCD, SETTNO"));
        db.exec(QStringLiteral("INSERT INTO BTR_DETAIL (TDATE, CODE, SCRIP, T5_DEBIT)"
                               " SELECT :D, CODE, 'Opening', ROUND(O%1, 2) FROM BTR_LEDGER WHERE O%1 < 0"
                               " UNION ALL SELECT :D, CODE, 'Adjustment', ROUND(A%1, 2) FROM BTR_LEDGER WHERE A%1 IS NOT NULL"
                               " UNION ALL SELECT :D, F.CLIENTCD, F.SCRIPCD, F.TOTAL FROM BTR_FINAL F JOIN SYSADM.PARTYMST P"
                               " ON P.PAR_CODE = F.CLIENTCD WHERE P.GROUPLEVEL1 LIKE 'Sun%'")
                    .arg(k),
                b);
        db.exec(QStringLiteral("INSERT INTO BTR_DEBIT (TDATE, CODE, T5_DEBIT) SELECT :D, CODE, ROUND(SUM(T5_DEBIT), 2) FROM BTR_DETAIL"
                               " WHERE TDATE = :D AND (SCRIP IN ('Opening', 'Adjustment') OR T5_DEBIT > 0) GROUP BY CODE"
                               " HAVING ROUND(SUM(T5_DEBIT), 2) < 0"),
                b);
        tx.commit();
    }
    ddl::dropTempTable(db, kLedger);
}

// The ageing grid by hand: the ten dates' debits side by side per client, then its master
// columns and each column no larger a debit than a newer one.
QString handAgeing(const std::vector<QDate>& dates, Binds& binds)
{
    QStringList sums, aged, list;
    for (int k = 1; k <= t5range::kDates; ++k) {
        if (k <= int(dates.size())) {
            binds.push_back({QStringLiteral("D%1").arg(k), dates[size_t(k - 1)]});
            sums << QStringLiteral("SUM(CASE WHEN TDATE = :D%1 THEN T5_DEBIT ELSE 0 END) AS T%1").arg(k);
            list << QStringLiteral(":D%1").arg(k);
        } else {
            sums << QStringLiteral("0 AS T%1").arg(k);
        }
        QStringList upTo;
        for (int j = 1; j <= k; ++j) upTo << QStringLiteral("X.T%1").arg(j);
        aged << (k == 1 ? QStringLiteral("X.T1") : QStringLiteral("GREATEST(%1)").arg(upTo.join(QStringLiteral(", "))));
    }
    return QStringLiteral("SELECT X.CODE, P.SHORTNM, P.PAR_NAME, P.BRANCHIND, %1 FROM (SELECT CODE, %2 FROM SYSADM.T5DEBIT_RANGE"
                          " WHERE TDATE IN (%3) GROUP BY CODE) X JOIN SYSADM.PARTYMST P ON P.PAR_CODE = X.CODE"
                          " WHERE P.BRANCHIND NOT LIKE 'TM%' AND P.BRANCHIND NOT IN ('HO', 'H.O.') AND P.PAR_CODE NOT LIKE 'M-%'"
                          " AND (P.ACSTATUS LIKE 'E%' OR ABS(X.T1) >= 500)")
        .arg(aged.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")), list.join(QStringLiteral(", ")));
}

}  // namespace

int main(int argc, char** argv)
{
    return runDemoBench(argc, argv, QStringLiteral("The T5 debit Calc of ten dates and its ageing query against hand-written statements."),
                        {}, [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        t5range::ensureT5RangeTables(s);
        const QDate date = db.first(QStringLiteral("SELECT MIN(PAYINDATE) FROM (SELECT DISTINCT PAYINDATE FROM SYSADM.SETTFILE"
                                                   " WHERE SETTNO LIKE 'NG%' AND PAYINDATE IS NOT NULL ORDER BY PAYINDATE DESC LIMIT 5) X"))
                               ->date(0);
        const std::vector<QDate> dates = t5range::payinDates(s, date);
        out(QStringLiteral("%1: T5 debits of %2 pay-in dates up to %3")
                .arg(engineName(ci.engine))
                .arg(dates.size())
                .arg(date.toString(Qt::ISODate)));
        if (dates.empty()) throw DbError(QStringLiteral("the demo firm has no NG pay-in date"));

        Binds ofDates;
        QStringList list;
        for (size_t k = 0; k < dates.size(); ++k) {
            ofDates.push_back({QStringLiteral("D%1").arg(k), dates[k]});
            list << QStringLiteral(":D%1").arg(k);
        }
        const QString stored = QStringLiteral("SELECT TDATE, CODE, T5_DEBIT FROM %2 WHERE TDATE IN (%1)").arg(list.join(QStringLiteral(", ")));
        t5range::CalcOptions c;
        c.dates = dates;
        qint64 ours = 0, oursRows = 0, handRows = 0;
        ours = t5range::calculateT5Range(s, c);
        const QByteArray oursDebits = digest(db, stored.arg(QStringLiteral("SYSADM.T5DEBIT_RANGE")), ofDates, &oursRows);
        handCalc(db, dates);
        const QByteArray handDebits = digest(db, stored.arg(QStringLiteral("BTR_DEBIT")), ofDates, &handRows);
        if (oursDebits != handDebits) {
            out(QStringLiteral("The Calc (%1 debits) and the statements (%2 debits) differ.").arg(oursRows).arg(handRows));
            return 1;
        }
        out(QStringLiteral("  %1 client debits over the dates, the same as by hand").arg(ours));
        out(QStringLiteral("  yardstick: one ledger statement of ten conditional sums plus the securities steps of each date"
                           " written by hand"));
        const bool calcOver = !compareToYardstick(
            "T5 Calc of the dates", 2, o.runs(p), [&] { ours = t5range::calculateT5Range(s, c); }, [] {},
            [&] { handCalc(db, dates); });

        const t5range::Query q = t5range::ageingQuery(s, dates, {});
        Binds handBinds;
        const QString hand = handAgeing(dates, handBinds);
        qint64 lines = 0, handLines = 0;
        // Both read once first, so neither side pays alone for the pages the Calc left cold.
        QByteArray oursGrid = digest(db, q.sql, q.binds, &lines), handGrid = digest(db, hand, handBinds, &handLines);
        out(QStringLiteral("  yardstick: one hand-written statement of the same ageing grid"));
        const bool gridOver = !compareToYardstick(
            "ageing query", 1.2, o.runs(p), [&] { oursGrid = digest(db, q.sql, q.binds, &lines); }, [] {},
            [&] { handGrid = digest(db, hand, handBinds, &handLines); });
        if (oursGrid != handGrid) {
            out(QStringLiteral("The ageing query (%1 lines) and the statement (%2 lines) differ.").arg(lines).arg(handLines));
            return 1;
        }
        out(QStringLiteral("  %1 ageing lines, the same as the statement's").arg(lines));
        {
            Transaction tx(db);
            db.exec(QStringLiteral("DELETE FROM SYSADM.T5DEBIT_RANGE WHERE TDATE IN (%1)").arg(list.join(QStringLiteral(", "))), ofDates);
            db.exec(QStringLiteral("DELETE FROM SYSADM.T5DEBIT_DETAIL_RANGE WHERE TDATE IN (%1)").arg(list.join(QStringLiteral(", "))), ofDates);
            tx.commit();
        }
        return (calcOver || gridOver) && o.limit(p) > 0 ? 1 : 0;
    });
}
