// bench_unpaid_release: times the unpaid securities allocation of a pay-in date ("Calculation-1",
// target ratio 1.3) and the collateral release report (target 1.5) against hand-written
// statements of the same rows: the allocation as one DELETE and one INSERT ... SELECT in a
// transaction, the release as one SELECT of the same union.
// The workload is added to the demo firm under a settlement of its own ("NN9912", pay-in on
// the last settlement's first day): every second client sold a scrip picked from its number,
// and its unpaid stock stands in CUSPA, partly received on the pay-in date, partly before;
// every fourth client has repledged some. It is removed at the end.
//
//   bench_unpaid_release (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                        [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
#include "DemoSource.h"
#include "core/session/SessionLoaders.h"
#include "unpaid/allocation/DematAllocation.h"
#include "unpaid/release/CollateralRelease.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const QString kSett = QStringLiteral("NN9912");

QDate addWorkload(Db& db)
{
    // The demo's last settlement up to its last ledger date: settlements dated later are other runs' own.
    const QDate payin = db.first(QStringLiteral("SELECT MAX(PERIODFROM) FROM SYSADM.SETTFILE"
                                                " WHERE PERIODFROM <= (SELECT MAX(WDATE) FROM SYSADM.PARTYTRN)"))->date(0);
    Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PERIODTO, PAYINDATE, PAYOUTDATE) VALUES (:S, :D, :D, :D, :D)"),
            {{QStringLiteral("S"), kSett}, {QStringLiteral("D"), payin}});
    const QString clients = QStringLiteral(
        "SELECT P.CODE, P.K, S.SH_CODE FROM (SELECT PAR_CODE AS CODE, TO_NUMBER(SUBSTR(PAR_CODE, 2)) AS K FROM SYSADM.PARTYMST"
        " WHERE PAR_CODE LIKE 'C%' AND LENGTH(PAR_CODE) = 7 AND SUBSTR(PAR_CODE, 2, 1) BETWEEN '0' AND '9') P"
        " CROSS JOIN (SELECT COUNT(*) AS CNT FROM SYSADM.SHAREMST) C"
        " JOIN (SELECT SH_CODE, ROW_NUMBER() OVER (ORDER BY SH_CODE) - 1 AS RN FROM SYSADM.SHAREMST) S"
        " ON S.RN = MOD(P.K, C.CNT) WHERE MOD(P.K, 2) = 0");
    const Binds binds{{QStringLiteral("S"), kSett}, {QStringLiteral("D"), payin}, {QStringLiteral("E"), payin.addDays(-1)}};
    // The sale, pending; the unpaid stock received on the date and the day before; a repledge.
    db.exec(QStringLiteral("INSERT INTO SYSADM.DEMATLGR (DDATE, CLIENTCD, CLIENTTO, SCRIPCD, DEBIT, CREDIT, SETTNO, TRXTYPE, MKTTO)"
                           " SELECT :D, X.CODE, X.CODE, X.SH_CODE, 10 + MOD(X.K, 90), 0, :S, 'C', 'BENCH' FROM (%1) X"
                           " UNION ALL SELECT :D, 'CUSPA', X.CODE, X.SH_CODE, 5 + MOD(X.K, 50), 0, :S, 'U', 'BENCH' FROM (%1) X"
                           " UNION ALL SELECT :E, 'CUSPA', X.CODE, X.SH_CODE, 3 + MOD(X.K, 20), 0, :S, 'U', 'BENCH' FROM (%1) X"
                           " UNION ALL SELECT :E, 'PLG', X.CODE, X.SH_CODE, 1 + MOD(X.K, 40), 0, NULL, 'R', 'BENCH' FROM (%1) X"
                           " WHERE MOD(X.K, 4) = 0")
                .arg(clients),
            binds);
    tx.commit();
    if (db.engine() == Engine::Postgres) db.exec(QStringLiteral("ANALYZE SYSADM.DEMATLGR"));
    return payin;
}

void removeWorkload(Db& db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM SYSADM.DEMATLGR WHERE MKTTO = 'BENCH'"));
    db.exec(QStringLiteral("DELETE FROM SYSADM.SETTFILE WHERE SETTNO = :S"), {{QStringLiteral("S"), kSett}});
    tx.commit();
}

const QString kAllocation = QStringLiteral(
    "INSERT INTO SYSADM.DEMAT_ALLOCATION (WDATE, CLIENTCD, SCRIPCD, ISINCODE, CREDIT, DEBIT, TRANSFER, TYPE, SETTNO, SERIES, SYMBOL,"
    " CL_RATE) SELECT :P, G.CLIENTTO, G.SCRIPCD, M.ISINCODE, G.R, COALESCE(S.Q, 0), G.M, 'B', G.SETTNO, M.SH_SERIES, M.SH_SYMBOL,"
    " COALESCE(RF.CLOS, CG.CLG_RATE)"
    " FROM (SELECT COALESCE(REF_SETTNO, SETTNO) AS SETTNO, CLIENTTO, SCRIPCD, SUM(COALESCE(DEBIT, 0)) AS R,"
    " SUM(COALESCE(CREDIT, 0)) AS M FROM SYSADM.DEMATLGR WHERE DDATE = :P AND TRXTYPE = 'U' AND CLIENTCD = 'CUSPA'"
    " GROUP BY COALESCE(REF_SETTNO, SETTNO), CLIENTTO, SCRIPCD HAVING SUM(COALESCE(DEBIT, 0)) <> SUM(COALESCE(CREDIT, 0))) G"
    " JOIN SYSADM.SHAREMST M ON M.SH_CODE = G.SCRIPCD JOIN SYSADM.PARTYMST P ON P.PAR_CODE = G.CLIENTTO"
    " LEFT JOIN (SELECT CLIENTCD, SCRIPCD, SUM(DEBIT) AS Q FROM SYSADM.DEMATLGR WHERE DDATE >= :P AND TRXTYPE = 'C' AND DEBIT > 0"
    " AND SCROLLNO IS NULL GROUP BY CLIENTCD, SCRIPCD) S ON S.CLIENTCD = G.CLIENTTO AND S.SCRIPCD = G.SCRIPCD"
    " LEFT JOIN (SELECT RATE_CODE, MAX(CLOS) AS CLOS FROM SYSADM.RATEFILE WHERE RDATE = :P GROUP BY RATE_CODE) RF"
    " ON RF.RATE_CODE = G.SCRIPCD"
    " LEFT JOIN (SELECT CLG_SCRIPCD, MAX(CLG_RATE) AS CLG_RATE FROM SYSADM.CLGRATE WHERE CDATE = :P GROUP BY CLG_SCRIPCD) CG"
    " ON CG.CLG_SCRIPCD = G.SCRIPCD");

// The release lines by hand; `poa` the depository holdings' SELECT (client, scrip, quantity) or empty.
QString releaseByHand(const QString& poa)
{
    return QStringLiteral(
               "SELECT T.CODE, P.BRANCHIND, P.DPCODE, P.DPACCOUNTNO, T.SCRIP, S.SH_SYMBOL, S.SH_NAME, S.ISINCODE, T.SALE, T.PAYOUT,"
               " T.CUSPA, T.POA, T.CUSPA + T.POA, T.CUSPA + T.POA - T.SALE, T.RPLG,"
               " CASE WHEN T.CUSPA + T.POA - T.SALE > 0 THEN 0 WHEN T.RPLG = 0 THEN T.CUSPA + T.POA - T.SALE"
               " ELSE LEAST(ABS(T.CUSPA + T.POA - T.SALE), ABS(T.RPLG)) END AS REL, C.PRICE, C.HAIRCUT,"
               " CASE WHEN T.POA - T.SALE > 0 THEN 0 WHEN T.CUSPA = 0 THEN T.POA - T.SALE"
               " ELSE LEAST(ABS(T.POA - T.SALE), ABS(T.CUSPA)) END"
               " FROM (SELECT CODE, SCRIP, SUM(SALE) AS SALE, SUM(PAYOUT) AS PAYOUT, SUM(CUSPA) AS CUSPA, SUM(POA) AS POA,"
               " SUM(RPLG) AS RPLG FROM ("
               "SELECT CASE WHEN TRXTYPE = 'B' THEN CLIENTTO ELSE CLIENTCD END AS CODE, SCRIPCD AS SCRIP,"
               " CASE WHEN SCROLLNO IS NULL THEN DEBIT ELSE -CREDIT END AS SALE, 0 AS PAYOUT, 0 AS CUSPA, 0 AS POA, 0 AS RPLG"
               " FROM SYSADM.DEMATLGR WHERE SETTNO LIKE :SP AND SUBSTR(SETTNO, 1, 2) IN ('NN', 'NW', 'NG', 'NU')"
               " AND ((TRXTYPE = 'C' AND SCROLLDATE IS NULL AND SCROLLNO IS NULL AND DEBIT <> 0)"
               " OR (TRXTYPE IN ('B', 'C') AND SCROLLDATE IS NOT NULL AND SCROLLNO IS NOT NULL AND CREDIT <> 0))"
               " UNION ALL SELECT CLIENTCD, SCRIPCD, 0, CREDIT, 0, 0, 0 FROM SYSADM.DEMATLGR WHERE SETTNO LIKE :PP"
               " AND SUBSTR(SETTNO, 1, 2) IN ('NN', 'NW', 'NG', 'NU') AND TRXTYPE = 'C' AND SCROLLDATE IS NULL AND SCROLLNO IS NULL"
               " AND CREDIT <> 0"
               " UNION ALL SELECT CLIENTTO, SCRIPCD, 0, 0, COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0), 0, 0 FROM SYSADM.DEMATLGR"
               " WHERE CLIENTCD = 'CUSPA' AND TRXTYPE = 'U' AND DDATE < :P%1"
               " UNION ALL SELECT COALESCE(TRADING_CODE, CLIENTTO), SCRIPCD, 0, 0, 0, 0, COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)"
               " FROM SYSADM.DEMATLGR WHERE TRXTYPE = 'R' AND DDATE <= :P) Q GROUP BY CODE, SCRIP HAVING SUM(SALE) <> 0) T"
               " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = T.CODE JOIN SYSADM.SHAREMST S ON S.SH_CODE = T.SCRIP"
               " LEFT JOIN (SELECT CPUCC, ISINCD, MAX(PRICE) AS PRICE, MAX(HAIRCUT) AS HAIRCUT FROM SYSADM.CSEC_PLEDGE"
               " WHERE TDATE = :P GROUP BY CPUCC, ISINCD) C ON C.CPUCC = T.CODE AND C.ISINCD = S.ISINCODE")
        .arg(poa.isEmpty() ? QString() : QStringLiteral(" UNION ALL ") + poa);
}

}  // namespace

int main(int argc, char** argv)
{
    return runDemoBench(argc, argv, QStringLiteral("The unpaid securities allocation and collateral release against hand-written statements."),
                        {}, [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        LoadSeparateDatabases(s);
        removeWorkload(db);
        const QDate payin = addWorkload(db);
        unpaid::ensureUnpaidTables(s);
        unpaid::ensureReleaseTables(s);

        unpaid::AllocationOptions a;
        a.payin = payin;
        a.pendingFrom = payin;
        a.rateDate = payin;
        const Binds allocationBinds{{QStringLiteral("P"), payin}};
        const auto byHand = [&] {
            Transaction tx(db);
            db.exec(QStringLiteral("DELETE FROM SYSADM.DEMAT_ALLOCATION WHERE WDATE = :P"), allocationBinds);
            db.exec(kAllocation, allocationBinds);
            tx.commit();
        };
        const auto count = [&] {
            return db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.DEMAT_ALLOCATION WHERE WDATE = :P"), allocationBinds).toLongLong();
        };
        qint64 rows = 0;
        out(QStringLiteral("  yardstick: one DELETE and one INSERT ... SELECT of the allocation in a transaction"));
        const bool allocationOver = !compareToYardstick(
            "Calculation-1", 1.3, o.runs(p), [&] { rows = unpaid::allocateUnpaid(s, a); }, [] {}, byHand);
        out(QStringLiteral("  %1 lines (by hand %2)").arg(rows).arg(count()));

        unpaid::ReleaseOptions r;
        r.payin = payin;
        r.rateDate = payin;
        r.settno = kSett;
        r.payoutSettno = unpaid::payoutSettno(kSett);
        QString poa;
        if (!s.gDpLink.isEmpty())
            poa = QStringLiteral("SELECT P.PAR_CODE, S.SH_CODE, 0, 0, 0, H.HOLDING, 0 FROM %1.HOLDINGMST H CROSS JOIN %1.PARA A"
                                 " JOIN SYSADM.PARTYMST P ON P.DPACCOUNTNO = H.CLIENTID AND P.DPCODE = A.MAINDPID"
                                 " JOIN SYSADM.SHAREMST S ON S.ISINCODE = H.ISINCODE")
                      .arg(s.gDpLink);
        const QString handRelease = releaseByHand(poa);
        const Binds releaseBinds{{QStringLiteral("P"), payin},
                                 {QStringLiteral("SP"), unpaid::releaseSettlementPattern(kSett)},
                                 {QStringLiteral("PP"), unpaid::releaseSettlementPattern(r.payoutSettno)}};
        qint64 lines = 0, handLines = 0;
        out(QStringLiteral("  yardstick: one SELECT of the same union"));
        const bool releaseOver = !compareToYardstick(
            "CM Coll Release Report", 1.5, o.runs(p), [&] { lines = readRows(unpaid::collateralRelease(s, r)); }, [] {},
            [&] { handLines = readRows(db.query(handRelease, releaseBinds)); });
        out(QStringLiteral("  %1 lines (by hand %2)").arg(lines).arg(handLines));
        removeWorkload(db);
        db.exec(QStringLiteral("DELETE FROM SYSADM.DEMAT_ALLOCATION WHERE WDATE = :P"), allocationBinds);
        return (allocationOver || releaseOver) && o.limit(p) > 0 ? 1 : 0;
    });
}
