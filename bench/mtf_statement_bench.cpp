// bench_mtf_statement: times the MTF statement of a date for every client and prints it as a
// ratio to one hand-written query of the same lines (collateral and funded stock, VaR
// margins, rates, the three ledger balances), measured in the same run on the demo firm.
//
//   bench_mtf_statement (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                       [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
//
// The date is a year after the last ledger date. The benchmark adds that day's rows: funded
// stock for a tenth of the clients (two scrips each), collateral stock in every collateral
// account, a VaR margin per ISIN and the day's rates; it removes them at the end.
#include <algorithm>

#include "DemoSource.h"
#include "gains/mtf_statement/MtfStatement.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

// A line as compared: its texts and its amounts to the paisa.
QString lineKey(const QVariantList& v, const std::vector<int>& cols)
{
    QStringList parts;
    for (int c : cols) {
        const QVariant& x = v[c];
        if (x.isNull()) parts << QStringLiteral("-");
        else if (x.typeId() == QMetaType::QString) parts << x.toString();
        else parts << QString::number(x.toDouble(), 'f', 2);
    }
    return parts.join(QLatin1Char('|'));
}

}  // namespace

int main(int argc, char** argv)
{
    return runDemoBench(
        argc, argv, QStringLiteral("Times the MTF statement of a date against one hand-written query."), {},
        [](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate asOn = demoAsOn(*db, p, opts.demo);
            const QDate date = asOn.addYears(1);
            DemoSession demo(ci);
            Session& session = demo.session;
            if (session.companyLike(QStringLiteral("KLAT"))) session.gCompanyName = QStringLiteral("BENCH");
            Db& con = session.db();
            const Binds day{{QStringLiteral("D"), date}, {QStringLiteral("A"), asOn}};
            const auto clear = [&] {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.MTF_DETAIL WHERE WDATE = :D"), {{QStringLiteral("D"), date}});
                con.exec(QStringLiteral("DELETE FROM SYSADM.VARMARG WHERE VDATE = :D"), {{QStringLiteral("D"), date}});
                con.exec(QStringLiteral("DELETE FROM SYSADM.RATEFILE WHERE RDATE = :D"), {{QStringLiteral("D"), date}});
                con.exec(QStringLiteral("DELETE FROM SYSADM.CLGRATE WHERE CDATE = :D"), {{QStringLiteral("D"), date}});
                con.exec(QStringLiteral("DELETE FROM SYSADM.DEMATLGR WHERE SCROLLNO = 'BNCHMTF'"));
                tx.commit();
            };
            clear();
            qint64 funded = 0, collateral = 0;
            {
                Transaction tx(con);
                const QString scrips = QStringLiteral(
                    "E AS (SELECT SH_CODE, ISINCODE, ROW_NUMBER() OVER (ORDER BY SH_CODE) AS RN FROM SYSADM.SHAREMST"
                    " WHERE ISINCODE IS NOT NULL AND SH_CODE IN (SELECT RATE_CODE FROM SYSADM.RATEFILE WHERE RDATE = :A)),"
                    " M AS (SELECT COUNT(*) AS CNT FROM E), J AS (SELECT 0 AS J UNION ALL SELECT 1)");
                funded = con.exec(QStringLiteral("INSERT INTO SYSADM.MTF_DETAIL (WDATE, EXCHANGE, CLIENTCD, SCRIPCD, TOT_QTY, TOT_VAL)"
                                                 " WITH K AS (SELECT PAR_CODE, ROW_NUMBER() OVER (ORDER BY PAR_CODE) AS RN"
                                                 " FROM SYSADM.PARTYMST WHERE GROUPLEVEL1 = 'Sundry Debtors/Creditors'), %1"
                                                 " SELECT :D, 'NSE', K.PAR_CODE, E.SH_CODE, 10 + MOD(K.RN * 13 + J.J, 90),"
                                                 " 1000 + MOD(K.RN * 7 + J.J, 50) * 100"
                                                 " FROM K CROSS JOIN J CROSS JOIN M JOIN E ON E.RN = 1 + MOD(K.RN * 7 + J.J * 3, M.CNT)"
                                                 " WHERE MOD(K.RN, 10) = 0")
                                      .arg(scrips),
                                  day);
                collateral = con.exec(QStringLiteral("INSERT INTO SYSADM.DEMATLGR (SCROLLNO, DDATE, CLIENTCD, SCRIPCD, DEBIT, CREDIT, TRXTYPE)"
                                                     " WITH K AS (SELECT COLLCODE, ROW_NUMBER() OVER (ORDER BY PAR_CODE) AS RN"
                                                     " FROM SYSADM.PARTYMST WHERE COLLCODE IS NOT NULL), %1"
                                                     " SELECT 'BNCHMTF', :D, K.COLLCODE, E.SH_CODE, 0, 25 + MOD(K.RN + J.J, 8) * 25, 'C'"
                                                     " FROM K CROSS JOIN J CROSS JOIN M JOIN E ON E.RN = 1 + MOD(K.RN * 5 + J.J * 11, M.CNT)")
                                          .arg(scrips),
                                      day);
                // The day's rates: closing rates for most scrips, a clearing rate only for every fifth.
                con.exec(QStringLiteral("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RDATE, CLOS, RATE_VAR_NEW)"
                                        " WITH Q AS (SELECT RATE_CODE, MAX(CLOS) AS CLOS, MAX(RATE_VAR_NEW) AS VN,"
                                        " ROW_NUMBER() OVER (ORDER BY RATE_CODE) AS RN FROM SYSADM.RATEFILE WHERE RDATE = :A"
                                        " GROUP BY RATE_CODE) SELECT RATE_CODE, :D, CLOS, VN FROM Q WHERE MOD(RN, 5) <> 0"),
                         day);
                con.exec(QStringLiteral("INSERT INTO SYSADM.CLGRATE (CLG_SCRIPCD, CDATE, CLG_RATE)"
                                        " SELECT RATE_CODE, :D, MAX(CLOS) * 0.99 FROM SYSADM.RATEFILE WHERE RDATE = :A GROUP BY RATE_CODE"),
                         day);
                con.exec(QStringLiteral("INSERT INTO SYSADM.VARMARG (ISINCODE, STN, VDATE, VARMARGIN, ELMRATE, DL_TRADE)"
                                        " WITH Q AS (SELECT ISINCODE, ROW_NUMBER() OVER (ORDER BY ISINCODE) AS RN FROM SYSADM.SHAREMST"
                                        " WHERE ISINCODE IS NOT NULL GROUP BY ISINCODE)"
                                        " SELECT ISINCODE, 'N', :D, 9.5 + MOD(RN, 6) * 1.25, 3.5,"
                                        " CASE WHEN MOD(RN, 3) = 0 THEN NULL ELSE 'Y' END FROM Q"),
                         day);
                tx.commit();
            }
            for (const char* t : {"MTF_DETAIL", "DEMATLGR", "RATEFILE", "CLGRATE", "VARMARG"})
                ddl::analyze(con, QStringLiteral("SYSADM"), QString::fromLatin1(t));
            out(QStringLiteral("%1: MTF statement of %2: %3 funded rows, %4 collateral rows")
                    .arg(engineName(ci.engine), date.toString(Qt::ISODate))
                    .arg(funded)
                    .arg(collateral));

            const QString mtfPer = QStringLiteral("(V.VARMARGIN + CASE WHEN V.DL_TRADE = 'Y' THEN 3 ELSE 5 END * V.ELMRATE)");
            const QString rate = QStringLiteral("NVL(R.CLOS, NVL(C.CLG_RATE, 0))");
            const QString joins = QStringLiteral(
                " JOIN SYSADM.SHAREMST S ON S.SH_CODE = X.SCRIPCD"
                " JOIN SYSADM.VARMARG V ON V.ISINCODE = S.ISINCODE AND V.STN = 'N' AND V.VDATE = :D"
                " LEFT JOIN SYSADM.RATEFILE R ON R.RATE_CODE = S.SH_CODE AND R.RDATE = :D"
                " LEFT JOIN SYSADM.CLGRATE C ON C.CLG_SCRIPCD = S.SH_CODE AND C.CDATE = :D");
            const QString hand =
                QStringLiteral(
                    "WITH L AS (SELECT 1 AS FLAG, X.PAR_CODE AS CLIENTCD, X.PAR_NAME, S.ISINCODE AS ISIN, X.QTY AS STOCK,"
                    " %1 AS MKTRATE, S.SH_NAME AS SCRIP, %2 AS VAR, ROUND(X.QTY * (100 - %2) / 100.0 * %1, 2) AS MARGIN_VALUE,"
                    " 0 AS MARGIN_VALUE2, 0 AS COST, 0 AS MTFPER, 0 AS FUND_VALUE, 0 AS MTM"
                    " FROM (SELECT P.PAR_CODE, P.PAR_NAME, D.SCRIPCD, SUM(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0)) AS QTY"
                    " FROM SYSADM.PARTYMST P JOIN SYSADM.DEMATLGR D ON D.CLIENTCD = P.COLLCODE"
                    " WHERE D.TRXTYPE = 'C' AND D.DDATE <= :D GROUP BY P.PAR_CODE, P.PAR_NAME, D.SCRIPCD"
                    " HAVING SUM(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0)) <> 0) X%3"
                    " UNION ALL SELECT 2, X.PAR_CODE, X.PAR_NAME, S.ISINCODE, X.QTY, %1, S.SH_NAME, %2, 0,"
                    " ROUND(X.QTY * %1 * (100 - %2) / 100.0, 2), X.VALQTY * 1.0 / X.QTY, %2, X.VAL, X.QTY * %1 - X.VAL"
                    " FROM (SELECT P.PAR_CODE, P.PAR_NAME, M.SCRIPCD, SUM(M.TOT_QTY) AS QTY, SUM(NVL(M.TOT_VAL, 0)) AS VAL,"
                    " SUM(NVL(M.TOT_VAL, 0) * M.TOT_QTY) AS VALQTY FROM SYSADM.MTF_DETAIL M"
                    " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = M.CLIENTCD WHERE M.WDATE = :D"
                    " GROUP BY P.PAR_CODE, P.PAR_NAME, M.SCRIPCD HAVING SUM(M.TOT_QTY) <> 0) X%3),"
                    " B AS (SELECT P.PAR_CODE,"
                    " SUM(CASE WHEN T.WDATE <= :D THEN NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0) ELSE 0 END) AS OP_FUND,"
                    " SUM(CASE WHEN T.WDATE > :D THEN NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0) ELSE 0 END) AS PEND_FUND"
                    " FROM SYSADM.PARTYMST P JOIN SYSADM.PARTYTRN T ON T.PARTY_CD = P.MGNCODE"
                    " WHERE P.PAR_CODE IN (SELECT CLIENTCD FROM L) GROUP BY P.PAR_CODE),"
                    " BC AS (SELECT P.PAR_CODE, SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) AS CASH_COLL"
                    " FROM SYSADM.PARTYMST P JOIN SYSADM.PARTYTRN T ON T.PARTY_CD = P.COLLCODE"
                    " WHERE P.PAR_CODE IN (SELECT CLIENTCD FROM L) GROUP BY P.PAR_CODE)"
                    " SELECT L.*, NVL(B.OP_FUND, 0), NVL(B.PEND_FUND, 0), NVL(BC.CASH_COLL, 0)"
                    " FROM L LEFT JOIN B ON B.PAR_CODE = L.CLIENTCD LEFT JOIN BC ON BC.PAR_CODE = L.CLIENTCD"
                    " ORDER BY L.CLIENTCD, L.FLAG, L.ISIN")
                    .arg(rate, mtfPer, joins);

            gains::MtfStatementOptions o;
            o.date = date;
            std::vector<double> ours, mine;
            std::vector<QVariantList> ourRows, handRows;
            for (int r = 0; r < opts.runs(p); ++r) {
                mine.push_back(seconds([&] {
                    handRows.clear();
                    Result rs = con.query(hand, day);
                    while (rs.next()) {
                        const Row& row = rs.row();
                        QVariantList v;
                        for (int i = 0; i < row.size(); ++i) v << row.value(i);
                        handRows.push_back(std::move(v));
                    }
                }));
                ours.push_back(seconds([&] { ourRows = gains::mtfStatementRows(session, o); }));
            }
            // The same lines: the hand-written query's columns are the statement's without WDATE.
            std::vector<int> handCols, ourCols;
            for (int c = 0; c < gains::MTF_COLUMNS; ++c)
                if (c != gains::MTF_WDATE) {
                    ourCols.push_back(c);
                    handCols.push_back(c < gains::MTF_WDATE ? c : c - 1);
                }
            QStringList a, b;
            for (const QVariantList& v : ourRows) a << lineKey(v, ourCols);
            for (const QVariantList& v : handRows) b << lineKey(v, handCols);
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            clear();
            if (ourRows.empty()) throw DbError(QStringLiteral("the statement has no line"));
            if (a != b) {
                for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
                    if (a[i] != b[i]) {
                        out(QStringLiteral("ours: %1\nhand: %2").arg(a[i], b[i]));
                        break;
                    }
                throw DbError(QStringLiteral("the statement (%1 lines) and the hand-written query (%2 lines) differ")
                                  .arg(a.size())
                                  .arg(b.size()));
            }
            const double ratio = median(ours) / std::max(median(mine), 1e-6);
            out(QStringLiteral("MTF statement %1 s (%2 lines), hand-written query %3 s (%4 lines), ratio %5")
                    .arg(median(ours), 0, 'f', 3)
                    .arg(ourRows.size())
                    .arg(median(mine), 0, 'f', 3)
                    .arg(handRows.size())
                    .arg(ratio, 0, 'f', 2));
            if (opts.limit(p) > 0 && ratio > opts.limit(p)) {
                out(QStringLiteral("The statement took more than %1 times the query.").arg(opts.limit(p)));
                return 1;
            }
            return 0;
        });
}
