// bench_unpaid_t5: the unpaid-securities screen's T5 ageing (eight steps over all clients,
// target ratio 1.5) and "Calc-Final" (the ledger-only debits and the sell walk, target 1.2),
// each against the same work written by hand. The ageing date is a pay-in date with later
// settlements after it; the walk reads allocation lines of that date added for every second
// client (two scrips with a rate each), removed at the end.
//
//   bench_unpaid_t5 (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                   [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
#include "DemoSource.h"
#include "core/schema/work_tables/SecuritiesWorkTables.h"
#include "unpaid/allocation/DematAllocation.h"
#include "unpaid/sell/CalcFinal.h"
#include "unpaid/t5/T5Scripwise.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const char* const kLayout = "CLIENTCD VARCHAR2(20), SCRIPCD VARCHAR2(50), NET NUMBER, TAX NUMBER, TOTAL NUMBER(14,2), SETTNO VARCHAR2(15)";
const TempTable kToday{"BT5_TODAY", kLayout, {{"BT5_TODAY_IX1", "CLIENTCD, SCRIPCD"}}};
const TempTable kNet{"BT5_NET", kLayout};
const TempTable kTotal{"BT5_TOTAL", kLayout, {{"BT5_TOTAL_IX1", "CLIENTCD, SCRIPCD"}}};
const TempTable kFinal{"BT5_FINAL", kLayout};
const TempTable kDetail{"BT5_DETAIL", "CODE VARCHAR2(20), SCRIP VARCHAR2(50), T5_DEBIT NUMBER(14,2)"};
const TempTable kDebit{"BT5_DEBIT", "CODE VARCHAR2(20), T5_DEBIT NUMBER(14,2)", {{"BT5_DEBIT_IX1", "CODE"}}};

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

// The eight steps by hand (the firm's depository table of the day is absent here).
void handAgeing(Db& db, const QDate& d)
{
    const Binds b{{QStringLiteral("D"), d}};
    Transaction tx(db);
    for (const TempTable* t : {&kToday, &kNet, &kTotal, &kFinal, &kDetail, &kDebit}) emptyTempTable(db, *t);
    db.exec(QStringLiteral("INSERT INTO BT5_TODAY (CLIENTCD, SCRIPCD, TOTAL) SELECT CLIENTCD, SCRIPCD, ABS(ROUND(SUM(NET) - SUM(TAX), 2))"
                           " FROM (%1) X GROUP BY CLIENTCD, SCRIPCD HAVING ROUND(SUM(NET) - SUM(TAX), 2) < 0")
                .arg(trades(QStringLiteral("= :D"), QStringLiteral(" AND S.JDFLAG = 'D'"),
                            QStringLiteral(" AND T.TRN_QTY > 0 AND COALESCE(T.TRN_BROKTYPE, 'DL') = 'DL'"))),
            b);
    indexTempTable(db, kToday);
    db.exec(QStringLiteral("INSERT INTO BT5_NET (CLIENTCD, SCRIPCD, NET, TAX, TOTAL, SETTNO) SELECT L.CLIENTCD, L.SCRIPCD, SUM(L.NET),"
                           " SUM(L.TAX), ROUND(SUM(L.NET) - SUM(L.TAX), 2), CASE WHEN H.CLIENTCD IS NOT NULL THEN L.SETTNO END"
                           " FROM (%1) L LEFT JOIN BT5_TODAY H ON H.CLIENTCD = L.CLIENTCD AND H.SCRIPCD = L.SCRIPCD"
                           " GROUP BY L.CLIENTCD, L.SCRIPCD, CASE WHEN H.CLIENTCD IS NOT NULL THEN L.SETTNO END")
                .arg(trades(QStringLiteral("> :D"), {}, {})),
            b);
    db.exec(QStringLiteral("UPDATE BT5_NET SET SETTNO = CASE WHEN TOTAL < 0 THEN NULL ELSE 'S' END WHERE SETTNO IS NOT NULL"));
    db.exec(QStringLiteral("INSERT INTO BT5_TOTAL (CLIENTCD, SCRIPCD, NET, TAX, TOTAL, SETTNO) SELECT CLIENTCD, SCRIPCD, SUM(NET), SUM(TAX),"
                           " SUM(TOTAL), SETTNO FROM BT5_NET GROUP BY CLIENTCD, SCRIPCD, SETTNO"));
    indexTempTable(db, kTotal);
    db.exec(QStringLiteral("INSERT INTO BT5_TOTAL (CLIENTCD, SCRIPCD, TOTAL) SELECT S.CLIENTCD, S.SCRIPCD, S.TOTAL - H.TOTAL"
                           " FROM BT5_TOTAL S JOIN BT5_TODAY H ON H.CLIENTCD = S.CLIENTCD AND H.SCRIPCD = S.SCRIPCD"
                           " WHERE S.SETTNO = 'S' AND S.TOTAL > H.TOTAL"));
    db.exec(QStringLiteral("UPDATE BT5_TOTAL SET TOTAL = (SELECT H.TOTAL FROM BT5_TODAY H WHERE H.CLIENTCD = BT5_TOTAL.CLIENTCD"
                           " AND H.SCRIPCD = BT5_TOTAL.SCRIPCD) WHERE SETTNO = 'S' AND TOTAL > (SELECT H.TOTAL FROM BT5_TODAY H"
                           " WHERE H.CLIENTCD = BT5_TOTAL.CLIENTCD AND H.SCRIPCD = BT5_TOTAL.SCRIPCD)"));
    db.exec(QStringLiteral("INSERT INTO BT5_FINAL (CLIENTCD, SCRIPCD, TOTAL, SETTNO) SELECT CLIENTCD, SCRIPCD, SUM(TOTAL), SETTNO"
                           " FROM BT5_TOTAL GROUP BY CLIENTCD, SCRIPCD, SETTNO"));
    db.exec(QStringLiteral(
                "INSERT INTO BT5_DETAIL (CODE, SCRIP, T5_DEBIT) SELECT CODE, 'Opening', OPENING FROM (SELECT L.PARTY_CD AS CODE,"
                " SUM(CASE WHEN ((L.BILLNO LIKE 'BPV%' OR L.BILLNO LIKE 'BRV%') AND L.REALDATE <= :D) OR (L.BILLNO NOT LIKE 'BPV%'"
                " AND L.BILLNO NOT LIKE 'BRV%' AND L.WDATE <= :D) THEN COALESCE(L.CREDIT, 0) - COALESCE(L.DEBIT, 0) END) AS OPENING"
                " FROM SYSADM.PARTYTRN L JOIN SYSADM.PARTYMST P ON P.PAR_CODE = L.PARTY_CD"
                " WHERE COALESCE(L.TRN_TYPE, 'N') <> 'M' AND COALESCE(L.ETAX_CLIENT, '-') <> 'B18'"
                " AND COALESCE(L.CHQNO, '-') NOT IN ('OPTLOS', 'EPI') AND COALESCE(L.CHQNO, '-') NOT LIKE 'INTER%'"
                " AND L.BILLNO NOT LIKE 'TRF-%' AND P.GROUPLEVEL1 LIKE 'Sun%' AND P.BRANCHIND NOT LIKE 'TM%'"
                " AND P.BRANCHIND NOT IN ('HO', 'H.O.') AND P.PAR_CODE NOT LIKE 'M-%' GROUP BY L.PARTY_CD) G"
                " WHERE OPENING < 0 UNION ALL SELECT CODE, 'Adjustment', ADJ FROM (SELECT L.PARTY_CD AS CODE,"
                " SUM(COALESCE(L.CREDIT, 0) - COALESCE(L.DEBIT, 0)) AS ADJ FROM SYSADM.PARTYTRN L JOIN SYSADM.PARTYMST P"
                " ON P.PAR_CODE = L.PARTY_CD WHERE L.WDATE > :D AND L.CREDIT > 0 AND L.BILLNO NOT LIKE 'DLV%'"
                " AND L.BILLNO NOT LIKE 'TRF-%' AND ((L.BILLNO NOT LIKE 'BPV%' AND L.BILLNO NOT LIKE 'BRV%') OR L.REALDATE > :D)"
                " AND COALESCE(L.TRN_TYPE, 'N') <> 'M' AND COALESCE(L.ETAX_CLIENT, '-') <> 'B18'"
                " AND COALESCE(L.CHQNO, '-') NOT IN ('OPTLOS', 'EPI') AND COALESCE(L.CHQNO, '-') NOT LIKE 'INTER%'"
                " AND P.GROUPLEVEL1 LIKE 'Sun%' AND P.BRANCHIND NOT LIKE 'TM%' AND P.BRANCHIND NOT IN ('HO', 'H.O.')"
                " AND P.PAR_CODE NOT LIKE 'M-%' GROUP BY L.PARTY_CD) A"
                " UNION ALL SELECT F.CLIENTCD, F.SCRIPCD, F.TOTAL FROM BT5_FINAL F JOIN SYSADM.PARTYMST P ON P.PAR_CODE = F.CLIENTCD"
                " WHERE P.GROUPLEVEL1 LIKE 'Sun%'"),
            b);
    db.exec(QStringLiteral("INSERT INTO BT5_DEBIT (CODE, T5_DEBIT) SELECT CODE, SUM(T5_DEBIT) FROM BT5_DETAIL"
                           " WHERE SCRIP IN ('Opening', 'Adjustment') OR T5_DEBIT > 0 GROUP BY CODE HAVING SUM(T5_DEBIT) < 0"));
    tx.commit();
}

// Calc-Final by hand: the ledger-only debits, then the date's sell rows in one statement.
void handCalcFinal(Db& db, const QDate& p, const QDate& rate)
{
    const Binds b{{QStringLiteral("P"), p}, {QStringLiteral("R"), rate}};
    Transaction tx(db);
    emptyTempTable(db, kDebit);
    db.exec(QStringLiteral("INSERT INTO BT5_DEBIT (CODE, T5_DEBIT) SELECT L.PARTY_CD, SUM(COALESCE(L.CREDIT, 0) - COALESCE(L.DEBIT, 0))"
                           " FROM SYSADM.PARTYTRN L JOIN SYSADM.PARTYMST P ON P.PAR_CODE = L.PARTY_CD"
                           " WHERE (L.WDATE <= :P OR L.CREDIT > 0) AND P.GROUPLEVEL1 LIKE 'Sun%' AND COALESCE(L.TRN_TYPE, 'N') <> 'M'"
                           " AND COALESCE(L.ETAX_CLIENT, '-') <> 'B18' AND COALESCE(L.CHQNO, '-') NOT IN ('OPTLOS', 'EPI')"
                           " AND COALESCE(L.BILLNO, '-') NOT LIKE 'TRF-%' GROUP BY L.PARTY_CD"
                           " HAVING SUM(COALESCE(L.CREDIT, 0) - COALESCE(L.DEBIT, 0)) < 0"),
            b);
    db.exec(QStringLiteral("DELETE FROM SYSADM.DEMAT_ALLOCATION WHERE WDATE = :P AND TYPE = 'T_S'"), b);
    db.exec(QStringLiteral(
                "INSERT INTO SYSADM.DEMAT_ALLOCATION (WDATE, CLIENTCD, SCRIPCD, SERIES, SYMBOL, SETTNO, ISINCODE, DEBIT, TRXTYPE,"
                " TYPE, CL_RATE, FIN_DEBIT, ACTUAL_DEBIT)"
                " SELECT :P, CLIENTCD, SCRIPCD, SH_SERIES, SH_SYMBOL, SETTNO, ISINCODE, SQ, 'S', 'T_S', R, T, -D FROM ("
                "SELECT W.*, CASE WHEN T >= RV THEN Q ELSE ROUND((T - RV + Q * R) / R, 0) END AS SQ FROM ("
                "SELECT G.*, M.SH_SERIES, M.SH_SYMBOL, RT.CLOS AS R, D.T5_DEBIT AS D, -1.01 * D.T5_DEBIT AS T,"
                " SUM(G.Q * RT.CLOS) OVER (PARTITION BY G.CLIENTCD ORDER BY G.SCRIPCD, G.SETTNO ROWS UNBOUNDED PRECEDING) AS RV"
                " FROM (SELECT SETTNO, CLIENTCD, SCRIPCD, ISINCODE, SUM(CREDIT - DEBIT - TRANSFER) AS Q FROM SYSADM.DEMAT_ALLOCATION"
                " WHERE WDATE = :P GROUP BY SETTNO, CLIENTCD, SCRIPCD, ISINCODE HAVING SUM(CREDIT - DEBIT - TRANSFER) > 0) G"
                " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = G.CLIENTCD AND COALESCE(P.ACSTATUS, 'Enabled') = 'Enabled'"
                " JOIN BT5_DEBIT D ON D.CODE = G.CLIENTCD"
                " JOIN (SELECT RATE_CODE, MAX(CLOS) AS CLOS FROM SYSADM.RATEFILE WHERE RDATE = :R GROUP BY RATE_CODE) RT"
                " ON RT.RATE_CODE = G.SCRIPCD AND RT.CLOS <> 0"
                " LEFT JOIN SYSADM.SHAREMST M ON M.SH_CODE = G.SCRIPCD) W) X WHERE SQ > 0"),
            b);
    tx.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    return runDemoBench(argc, argv, QStringLiteral("The unpaid securities' T5 ageing and Calc-Final against hand-written statements."),
                        {}, [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        unpaid::ensureUnpaidTables(s);
        // The ageing date: the fifth-last pay-in date, so later settlements exist.
        const QDate d = db.first(QStringLiteral("SELECT MIN(PAYINDATE) FROM (SELECT DISTINCT PAYINDATE FROM SYSADM.SETTFILE"
                                                " WHERE PAYINDATE IS NOT NULL ORDER BY PAYINDATE DESC LIMIT 5) X"))
                            ->date(0);
        const QDate rate = db.first(QStringLiteral("SELECT MAX(RDATE) FROM SYSADM.RATEFILE"))->date(0);
        out(QStringLiteral("Ageing date %1, rate date %2").arg(d.toString(Qt::ISODate), rate.toString(Qt::ISODate)));

        qint64 rows = 0;
        const auto count = [&](const char* table) { return s.db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toLongLong(); };
        out(QStringLiteral("  yardstick: the same eight ageing steps written by hand"));
        const bool ageOver = !compareToYardstick(
            "T5 ageing", 1.5, o.runs(p), [&] { rows = unpaid::ageT5Debits(s, {d, {}, {}, {}}); }, [] {},
            [&] { handAgeing(db, d); });
        out(QStringLiteral("  %1 clients in debit (by hand %2)").arg(rows).arg(count("BT5_DEBIT")));

        // Allocation lines of the date: every second client, two rated scrips picked by its number.
        {
            Transaction tx(db);
            db.exec(QStringLiteral("DELETE FROM SYSADM.DEMAT_ALLOCATION WHERE WDATE = :P"), {{QStringLiteral("P"), d}});
            db.exec(QStringLiteral(
                        "INSERT INTO SYSADM.DEMAT_ALLOCATION (WDATE, CLIENTCD, SCRIPCD, ISINCODE, CREDIT, DEBIT, TRANSFER, TYPE, SETTNO)"
                        " SELECT :P, P.PAR_CODE, S.RATE_CODE, 'INBENCH', 5 + MOD(P.K, 200), 0, 0, 'B', 'NN99999'"
                        " FROM (SELECT PAR_CODE, ROW_NUMBER() OVER (ORDER BY PAR_CODE) AS K FROM SYSADM.PARTYMST) P"
                        " CROSS JOIN (SELECT COUNT(*) AS CNT FROM (SELECT DISTINCT RATE_CODE FROM SYSADM.RATEFILE WHERE RDATE = :R) Z) C"
                        " JOIN (SELECT RATE_CODE, ROW_NUMBER() OVER (ORDER BY RATE_CODE) - 1 AS RN FROM"
                        " (SELECT DISTINCT RATE_CODE FROM SYSADM.RATEFILE WHERE RDATE = :R) Y) S"
                        " ON S.RN IN (MOD(P.K, C.CNT), MOD(P.K + 7, C.CNT)) WHERE MOD(P.K, 2) = 0"),
                    {{QStringLiteral("P"), d}, {QStringLiteral("R"), rate}});
            tx.commit();
        }
        if (db.engine() == Engine::Postgres) db.exec(QStringLiteral("ANALYZE SYSADM.DEMAT_ALLOCATION"));
        unpaid::CalcFinalOptions c;
        c.payin = d;
        c.rateDate = rate;
        const auto sellRows = [&] {
            return db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.DEMAT_ALLOCATION WHERE WDATE = :P AND TYPE = 'T_S'"),
                             {{QStringLiteral("P"), d}})
                .toLongLong();
        };
        qint64 handRows = 0;
        out(QStringLiteral("  yardstick: the same ledger-only debits and sell walk written by hand"));
        const bool calcOver = !compareToYardstick(
            "Calc-Final", 1.2, o.runs(p), [&] { rows = unpaid::calcFinal(s, c); }, [] {},
            [&] {
                handCalcFinal(db, d, rate);
                handRows = sellRows();
            });
        out(QStringLiteral("  %1 sell rows (by hand %2)").arg(rows).arg(handRows));
        db.exec(QStringLiteral("DELETE FROM SYSADM.DEMAT_ALLOCATION WHERE WDATE = :P"), {{QStringLiteral("P"), d}});
        return (ageOver || calcOver) && o.limit(p) > 0 ? 1 : 0;
    });
}
