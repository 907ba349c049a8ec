// bench_qze_collateral: times the collateral rebuild of a date (COL_BAL and COL_SEC) for owners
// that link every client of the demo firm in all four link columns, against the two
// hand-written INSERT ... SELECTs of the same rows (target 1.5); then the VALLAN date and
// settlement summaries of the last bill day against the hand-written statements (target 1.5).
//
//   bench_qze_collateral (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                        [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
//
// The owners are the benchmark's own rows (codes "BQ<client>"), removed at the end with the
// rows they made.
#include "DemoSource.h"
#include "firms/qze/collateral/CollateralTables.h"
#include "firms/qze/vallan/VallanViews.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

QString totals(Db& con, const QString& sql, const Binds& binds)
{
    const Row r = *con.first(sql, binds);
    QStringList cells;
    for (int i = 0; i < r.size(); ++i) cells << (r.isNull(i) ? QStringLiteral("~") : QString::number(r.num(i), 'f', 2));
    return cells.join(QLatin1Char('/'));
}

// The rows of a query as sorted texts (the summaries are a few lines).
QStringList lines(Db& con, const QString& sql, const Binds& binds)
{
    QStringList out;
    for (const Row& r : con.rows(sql, binds)) {
        QStringList cells;
        for (int i = 0; i < r.size(); ++i) cells << (r.isNull(i) ? QStringLiteral("~") : r.text(i));
        out << cells.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    return runDemoBench(
        argc, argv, QStringLiteral("Times the collateral rebuild and the VALLAN summaries against hand-written statements."), {},
        [](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate date = demoAsOn(*db, p, opts.demo);
            const QDate handDate = date.addYears(5);  // the yardstick's rows, apart from ours
            DemoSession demo(ci);
            Session& session = demo.session;
            Db& con = session.db();
            qze::collateral::ensureCollateralTables(session);
            const Binds both{{QStringLiteral("D"), date}, {QStringLiteral("W"), handDate}};
            const auto clear = [&](bool owners) {
                Transaction tx(con);
                for (const char* t : {"COL_BAL", "COL_SEC"})
                    con.exec(QStringLiteral("DELETE FROM SYSADM.%1 WHERE WDATE IN (:D, :W)").arg(QLatin1String(t)), both);
                if (owners) con.exec(QStringLiteral("DELETE FROM SYSADM.PARTYMST WHERE PAR_CODE LIKE 'BQ%' AND PAR_NAME = 'BENCH OWNER'"));
                tx.commit();
            };
            clear(true);
            qint64 owners = 0;
            {
                Transaction tx(con);
                owners = con.exec(QStringLiteral(
                    "INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, GROUPCODE, GROUPLEVEL1, MARGINACCOUNT, FODAILYDIFFCODE,"
                    " FODAILYMARGINCODE, FOLINKCODE) SELECT CONCAT('BQ', PAR_CODE), 'BENCH OWNER', 'Sundry Debtors/Creditors',"
                    " 'Sundry Debtors/Creditors', PAR_CODE, PAR_CODE, PAR_CODE, PAR_CODE FROM SYSADM.PARTYMST"
                    " WHERE GROUPLEVEL1 = 'Sundry Debtors/Creditors' AND LENGTH(PAR_CODE) <= 18"));
                tx.commit();
            }
            ddl::analyze(con, QStringLiteral("SYSADM"), QStringLiteral("PARTYMST"));
            const qze::collateral::RateSettlements rates = qze::collateral::rateSettlements(session, date);
            out(QStringLiteral("%1: collateral rebuild of %2 owners on %3 (rates of %4 / %5)")
                    .arg(engineName(ci.engine))
                    .arg(owners)
                    .arg(date.toString(Qt::ISODate), rates.closing, rates.clearing));

            // The yardstick: the two inserts written out by hand, one row per scrip's rates.
            QStringList balanceParts;
            for (const char* type : {"MARGINACCOUNT", "FODAILYDIFFCODE", "FODAILYMARGINCODE"})
                balanceParts << QStringLiteral(
                                    "SELECT :W, B.PARTY_CD, A.PAR_CODE, B.SEGMENT,"
                                    " ROUND(SUM(CASE WHEN B.BILLNO = 'FDR' THEN 0 ELSE NVL(B.CREDIT, 0) - NVL(B.DEBIT, 0) END), 2),"
                                    " ROUND(SUM(CASE WHEN B.BILLNO = 'FDR' THEN NVL(B.CREDIT, 0) - NVL(B.DEBIT, 0) ELSE 0 END), 2), '%1'"
                                    " FROM SYSADM.PARTYMST A JOIN SYSADM.PARTYTRN B ON B.PARTY_CD = A.%1 WHERE B.WDATE <= :D"
                                    " AND A.GROUPCODE = 'Sundry Debtors/Creditors' AND A.PAR_NAME NOT LIKE 'DM-%' AND A.PAR_NAME NOT LIKE 'SM-%'"
                                    " AND A.PAR_NAME NOT LIKE 'AP-%' AND A.PAR_NAME NOT LIKE 'SB-%'"
                                    " AND (B.SCRIPCD IS NULL OR B.SCRIPCD NOT IN ('F&OMAR', 'F&OMT', 'CDSMAR'))"
                                    " GROUP BY A.PAR_CODE, B.PARTY_CD, B.SEGMENT")
                                    .arg(QLatin1String(type));
            const QString handBalances = QStringLiteral("INSERT INTO SYSADM.COL_BAL (WDATE, CODE, LINKCODE, SEGMENT, FUND, FDR, TYPE) ") +
                                         balanceParts.join(QStringLiteral(" UNION ALL "));
            QStringList linkParts;
            for (const char* type : {"MARGINACCOUNT", "FODAILYDIFFCODE", "FODAILYMARGINCODE", "FOLINKCODE"})
                linkParts << QStringLiteral("SELECT PAR_CODE AS OWNER, %1 AS CODE, '%1' AS TYPE FROM SYSADM.PARTYMST WHERE %1 IS NOT NULL"
                                            " AND GROUPCODE = 'Sundry Debtors/Creditors' AND GROUPCODE = GROUPLEVEL1")
                                 .arg(QLatin1String(type));
            const QString handHoldings = QStringLiteral(
                "INSERT INTO SYSADM.COL_SEC (WDATE, CODE, LINKCODE, ISINCODE, PLEDGEABLE, STOCK, RATE, VAR, STOCKVAL, SH_CODE, SH_NAME, VALUE2,"
                " SEGMENT, TYPE) SELECT :W, CODE, OWNER, ISINCODE, 'N', QTY, RATE, HC, ROUND(QTY * RATE, 2), SCRIPCD, SH_NAME,"
                " ROUND(QTY * RATE * HC / 100.0, 2), SEG, TYPE FROM (SELECT SUBSTR(S.SETTNO, 1, 1) AS SEG, S.CLIENTTO AS CODE, L.OWNER,"
                " M.ISINCODE, S.SCRIPCD, M.SH_NAME, NVL(R.CLOS, NVL(C.CLG_RATE, 0)) AS RATE, NVL(R.RATE_VAR, C.RATE_VAR) AS HC, L.TYPE,"
                " SUM(NVL(S.DEBIT, 0) - NVL(S.CREDIT, 0)) AS QTY FROM (%1) L JOIN SYSADM.DEMATLGR S ON S.CLIENTTO = L.CODE"
                " JOIN SYSADM.SHAREMST M ON M.SH_CODE = S.SCRIPCD"
                " LEFT JOIN (SELECT RATE_CODE, MAX(CLOS) AS CLOS, MAX(RATE_VAR) AS RATE_VAR FROM SYSADM.RATEFILE WHERE RATE_SETTNO = :NN"
                " GROUP BY RATE_CODE) R ON R.RATE_CODE = S.SCRIPCD"
                " LEFT JOIN (SELECT CLG_SCRIPCD, MAX(CLG_RATE) AS CLG_RATE, MAX(RATE_VAR) AS RATE_VAR FROM SYSADM.CLGRATE"
                " WHERE CLG_SETTNO = :BR GROUP BY CLG_SCRIPCD) C ON C.CLG_SCRIPCD = S.SCRIPCD"
                " WHERE S.TRXTYPE = 'B' AND S.DDATE <= :D"
                " GROUP BY SUBSTR(S.SETTNO, 1, 1), S.CLIENTTO, L.OWNER, M.ISINCODE, S.SCRIPCD, M.SH_NAME, NVL(R.CLOS, NVL(C.CLG_RATE, 0)),"
                " NVL(R.RATE_VAR, C.RATE_VAR), L.TYPE HAVING SUM(NVL(S.DEBIT, 0) - NVL(S.CREDIT, 0)) <> 0) X")
                                             .arg(linkParts.join(QStringLiteral(" UNION ALL ")));
            const Binds handBinds{{QStringLiteral("D"), date}, {QStringLiteral("W"), handDate}, {QStringLiteral("NN"), rates.closing},
                                  {QStringLiteral("BR"), rates.clearing}};
            const QString balSums = QStringLiteral("SELECT COUNT(*), SUM(FUND), SUM(FDR) FROM SYSADM.COL_BAL WHERE WDATE = :X");
            const QString secSums =
                QStringLiteral("SELECT COUNT(*), SUM(STOCK), SUM(STOCKVAL), SUM(VALUE2) FROM SYSADM.COL_SEC WHERE WDATE = :X");
            const qze::collateral::RebuildOptions options{date, QStringLiteral("Capital"), rates.closing, rates.clearing};

            std::vector<double> ours, mine;
            qze::collateral::RebuildCounts counts;
            for (int r = 0; r < opts.runs(p); ++r) {
                clear(false);
                mine.push_back(seconds([&] {
                    Transaction tx(con);
                    con.exec(handBalances, handBinds);
                    con.exec(handHoldings, handBinds);
                    tx.commit();
                }));
                ours.push_back(seconds([&] { counts = qze::collateral::rebuildCollateral(session, options); }));
            }
            // Ours and the yardstick must have made the same rows.
            const QString ob = totals(con, balSums, {{QStringLiteral("X"), date}}), hb = totals(con, balSums, {{QStringLiteral("X"), handDate}});
            const QString os = totals(con, secSums, {{QStringLiteral("X"), date}}), hs = totals(con, secSums, {{QStringLiteral("X"), handDate}});
            int failed = 0;
            if (ob != hb || os != hs) {
                out(QStringLiteral("The rebuild and the hand-written inserts differ: %1 %2 against %3 %4").arg(ob, os, hb, hs));
                failed = 1;
            }
            const double ratio = median(ours) / std::max(median(mine), 1e-6);
            out(QStringLiteral("collateral rebuild %1 s (%2 balance rows, %3 holdings), two hand-written INSERT ... SELECTs of"
                               " the same rows %4 s, ratio %5 (target 1.5)")
                    .arg(median(ours), 0, 'f', 3)
                    .arg(counts.balances)
                    .arg(counts.holdings)
                    .arg(median(mine), 0, 'f', 3)
                    .arg(ratio, 0, 'f', 2));
            if (opts.limit(p) > 0 && ratio > opts.limit(p)) failed = 1;
            clear(true);

            // The VALLAN summaries of the last NSE bill day and its latest NSE settlement: the demo's
            // own, not a day another benchmark added to the source (bench_updown's "BNCHUD").
            const QDate billDay = con.scalar(QStringLiteral("SELECT MAX(TDATE) FROM SYSADM.DELV100 WHERE SETTNO LIKE 'N%'")).toDate();
            const QString settNo = con.scalar(QStringLiteral("SELECT MAX(SETTNO) FROM SYSADM.DELV100 WHERE TDATE = :D AND SETTNO LIKE 'N%'"),
                                              {{QStringLiteral("D"), billDay}})
                                       .toString();
            out(QStringLiteral("VALLAN summaries of %1, settlement %2").arg(billDay.toString(Qt::ISODate), settNo));
            const QString nseHand = QStringLiteral(
                "SELECT P.PAR_CODE, P.PAR_NAME, 0, SUM(T.CREDIT) FROM SYSADM.PARTYTRN T JOIN SYSADM.PARTYMST P ON P.PAR_CODE = T.PARTY_CD"
                " WHERE T.PARTY_CD IN (SELECT BROKACCOUNT FROM SYSADM.PARA) AND T.VALUE_DATE = :D AND T.SEGMENT NOT IN ('NFO', 'BFO', 'BSE')"
                " GROUP BY P.PAR_CODE, P.PAR_NAME"
                " UNION ALL SELECT T.PARTY_CD, P.PAR_NAME, 0, SUM(T.CREDIT) FROM SYSADM.PARTYTRN T JOIN SYSADM.TAX_DETAIL X"
                " ON X.CONTROLAC = T.PARTY_CD JOIN SYSADM.PARTYMST P ON P.PAR_CODE = T.PARTY_CD WHERE T.VALUE_DATE = :D"
                " AND T.SEGMENT NOT IN ('NFO', 'BFO', 'BSE') GROUP BY T.PARTY_CD, P.PAR_NAME"
                " UNION ALL SELECT T.PARTY_CD, P.PAR_NAME, 0, SUM(T.CREDIT) FROM SYSADM.PARTYTRN T JOIN SYSADM.PARTYMST P"
                " ON P.PAR_CODE = T.PARTY_CD WHERE T.VALUE_DATE = :D AND T.SEGMENT NOT IN ('NFO', 'BFO', 'BSE')"
                " AND P.PAR_CODE LIKE '%GST-%' AND P.GROUPCODE = 'Expenditure' GROUP BY T.PARTY_CD, P.PAR_NAME"
                " UNION ALL SELECT NULL, 'Client', ABS(SUM(CASE WHEN N < 0 THEN N ELSE 0 END)), SUM(CASE WHEN N >= 0 THEN N ELSE 0 END)"
                " FROM (SELECT B.TDATE, B.CLIENTCD, SUM(CASE WHEN B.CLIENTCD = K.NSECODE THEN 0 ELSE B.BALANCE END) AS N"
                " FROM SYSADM.DELV100 B JOIN SYSADM.PARTYMST P ON P.PAR_CODE = B.CLIENTCD CROSS JOIN SYSADM.PARA K WHERE B.TDATE = :D"
                " GROUP BY B.TDATE, B.CLIENTCD, K.NSECODE) G"
                " UNION ALL SELECT T.PARTY_CD, 'MEMBER OBLIGATION NSE', SUM(CASE WHEN T.DEBIT > 0 THEN T.DEBIT ELSE 0 END),"
                " SUM(CASE WHEN T.CREDIT > 0 THEN T.CREDIT ELSE 0 END) FROM SYSADM.PARTYTRN T JOIN SYSADM.PARTYMST P ON P.PAR_CODE = T.PARTY_CD"
                " WHERE T.PARTY_CD IN (SELECT CLGBANK FROM SYSADM.STNMAST WHERE STN_CODE = 'N') AND T.VALUE_DATE = :D GROUP BY T.PARTY_CD");
            // The ledger read by account, as the screen reads it: the tax and GST accounts first.
            const QString settHand = QStringLiteral(
                "WITH L AS (SELECT K.BROKACCOUNT AS C, 'DELIVERY_BROK' AS N, 0 AS DEBIT, (SELECT SUM(TRN_BROK) FROM SYSADM.TRNMAST"
                " WHERE TRN_SETTNO = :S AND TRN_BROKTYPE = 'DL') AS CREDIT FROM SYSADM.PARA K WHERE EXISTS (SELECT 1 FROM SYSADM.PARTYTRN T"
                " WHERE T.PARTY_CD = K.BROKACCOUNT) AND EXISTS (SELECT 1 FROM SYSADM.PARTYMST P WHERE P.PAR_CODE = K.BROKACCOUNT)"
                " UNION ALL SELECT K.BROKACCOUNT, 'JOBBING_BROK', 0, (SELECT SUM(TRN_BROK) FROM SYSADM.TRNMAST WHERE TRN_SETTNO = :S"
                " AND TRN_BROKTYPE = 'NN') FROM SYSADM.PARA K WHERE EXISTS (SELECT 1 FROM SYSADM.PARTYTRN T WHERE T.PARTY_CD = K.BROKACCOUNT)"
                " AND EXISTS (SELECT 1 FROM SYSADM.PARTYMST P WHERE P.PAR_CODE = K.BROKACCOUNT)"
                " UNION ALL SELECT T.PARTY_CD, P.PAR_NAME, 0, SUM(T.CREDIT) FROM SYSADM.PARTYTRN T JOIN SYSADM.TAX_DETAIL X"
                " ON X.CONTROLAC = T.PARTY_CD JOIN SYSADM.PARTYMST P ON P.PAR_CODE = T.PARTY_CD WHERE T.SETTNO = :S AND X.EXCHANGE = :EXCH"
                " AND T.PARTY_CD IN (SELECT CONTROLAC FROM SYSADM.TAX_DETAIL) GROUP BY T.PARTY_CD, P.PAR_NAME"
                " UNION ALL SELECT T.PARTY_CD, P.PAR_NAME, 0, SUM(T.CREDIT) FROM SYSADM.PARTYTRN T JOIN SYSADM.PARTYMST P"
                " ON P.PAR_CODE = T.PARTY_CD WHERE T.SETTNO = :S AND P.PAR_CODE LIKE '%GST-%' AND P.GROUPCODE = 'Expenditure'"
                " AND T.PARTY_CD IN (SELECT G.PAR_CODE FROM SYSADM.PARTYMST G WHERE G.PAR_CODE LIKE '%GST-%' AND G.GROUPCODE = 'Expenditure')"
                " GROUP BY T.PARTY_CD, P.PAR_NAME"
                " UNION ALL SELECT NULL, 'Client', ABS(SUM(CASE WHEN N < 0 THEN N ELSE 0 END)), SUM(CASE WHEN N >= 0 THEN N ELSE 0 END)"
                " FROM (SELECT B.TDATE, B.CLIENTCD, SUM(CASE WHEN B.CLIENTCD = K.NSECODE THEN 0 ELSE B.BALANCE END) AS N"
                " FROM SYSADM.DELV100 B CROSS JOIN SYSADM.PARA K WHERE B.SETTNO = :S GROUP BY B.TDATE, B.CLIENTCD, K.NSECODE) G)"
                " SELECT * FROM L UNION ALL SELECT 'CLBANK', 'MEMBER OBLIGATION NSE',"
                " CASE WHEN NVL(SUM(CREDIT), 0) > NVL(SUM(DEBIT), 0) THEN NVL(SUM(CREDIT), 0) - NVL(SUM(DEBIT), 0) ELSE 0 END,"
                " CASE WHEN NVL(SUM(DEBIT), 0) > NVL(SUM(CREDIT), 0) THEN NVL(SUM(DEBIT), 0) - NVL(SUM(CREDIT), 0) ELSE 0 END FROM L");
            struct View {
                const char* name;
                qze::vallan::View view;
                QString hand;
                Binds binds;
            } views[] = {{"VALLAN NSE date summary", qze::vallan::View::Summary, nseHand, {{QStringLiteral("D"), billDay}}},
                         {"VALLAN settlement summary", qze::vallan::View::Settno, settHand,
                          {{QStringLiteral("S"), settNo}, {QStringLiteral("EXCH"), QStringLiteral("NSE")}}}};
            for (const View& v : views) {
                qze::vallan::VallanOptions o;
                o.view = v.view;
                o.date = billDay;
                o.settNo = settNo;
                const std::optional<qze::vallan::VallanQuery> q = qze::vallan::vallanQuery(o);
                const QStringList a = lines(con, q->sql, q->binds), b = lines(con, v.hand, v.binds);
                if (a != b) {
                    out(QStringLiteral("%1 differs from the hand-written statement: %2 against %3")
                            .arg(QLatin1String(v.name), a.join(QStringLiteral("; ")), b.join(QStringLiteral("; "))));
                    failed = 1;
                }
                out(QStringLiteral("  yardstick: one hand-written statement of the same summary"));
                if (!compareToYardstick(v.name, 1.5, opts.runs(p), [&] { readRows(con.query(q->sql, q->binds)); }, [] {},
                                        [&] { readRows(con.query(v.hand, v.binds)); }) &&
                    opts.limit(p) > 0)
                    failed = 1;
            }
            return failed;
        });
}
