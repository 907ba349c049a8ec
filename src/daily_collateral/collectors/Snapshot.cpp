#include "daily_collateral/collectors/Snapshot.h"

#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/import_tables/PledgeStatementTables.h"
#include "core/session/Session.h"
#include "core/valuation/RateDate.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/chain/Prerequisites.h"
#include "daily_collateral/collectors/SecuritiesWork.h"
#include "daily_collateral/collectors/StagingParts.h"
#include "daily_collateral/collectors/StagingRun.h"
#include "daily_collateral/collectors/StagingTables.h"

namespace tamvex::daily::staging {

namespace {

// The client condition of the peak parts on the master row M.
const QString kSnapshotClient = QStringLiteral("M.GROUPLEVEL1 LIKE 'Sun%' AND NVL(M.ACSTATUS, 'Enable') <> 'Closed'");

// Bank payments of the period (D to E) of a voucher file, per client key.
QString snapshotPayments(const QString& vouchers, const QString& master)
{
    return QStringLiteral("SELECT NVL(M.SHORTNM, M.PAR_CODE) AS CODE, 'ALL' AS EXCH, 0 AS CL_BAL, 0 AS BAL, 0 AS CASH_ALLO,"
                          " ABS(SUM(%1)) AS PEAK FROM %2 V JOIN %3 M ON M.PAR_CODE = V.CLIENTCODE"
                          " WHERE V.VOUTYPE = 'BPV' AND V.VOUDATE >= :D AND V.VOUDATE <= :E AND NVL(V.NARR1, 'A') NOT LIKE '%REVERS%'"
                          " AND %4 GROUP BY NVL(M.SHORTNM, M.PAR_CODE)")
        .arg(ledgerAmount(QStringLiteral("V")), vouchers, master, kSnapshotClient);
}

void snapshotBalances(StagingRun& r)
{
    Session& s = r.session;
    const QString master = r.t("PARTYMST");
    QStringList parts;
    parts << QStringLiteral("SELECT B.CODE AS CODE, 'ALL' AS EXCH, NVL(B.BAL, 0) AS CL_BAL, 0 AS BAL, 0 AS CASH_ALLO, 0 AS PEAK"
                            " FROM %1 B WHERE B.WDATE = :D")
                 .arg(r.t("DRCRCODE_REAL"));
    parts << QStringLiteral("SELECT B.CODE, 'ALL', 0, NVL(B.BAL, 0), 0, 0 FROM %1 B WHERE B.WDATE = :D").arg(r.t("DRCRCODE"));
    parts << QStringLiteral("SELECT A.CLIENT, A.SEGMENT, 0, 0, NVL(A.CASH_ALLO, 0), 0 FROM %1 A WHERE A.WDATE = :D").arg(r.t(kEnStockRplg.name));
    parts << QStringLiteral("SELECT A.CLIENT, 'ALL', 0, 0, NVL(A.CASH_ALLO, 0), 0 FROM %1 A WHERE A.WDATE = :D").arg(r.t(kEnStockRplg.name));
    parts << snapshotPayments(r.t("VOUFILE"), master);
    if (!s.gComLink.isEmpty()) parts << snapshotPayments(r.at("VOUFILE", s.gComLink, s.gComDbUser), master);
    parts << QStringLiteral("SELECT NVL(M.SHORTNM, M.PAR_CODE), 'ALL', 0, 0, 0, ABS(SUM(%1)) FROM %2 P JOIN %3 M ON M.PAR_CODE = P.PARTY_CD"
                            " WHERE P.WDATE >= :D AND P.WDATE <= :E AND %4 GROUP BY NVL(M.SHORTNM, M.PAR_CODE) HAVING SUM(%1) < 0")
                 .arg(ledgerAmount(QStringLiteral("P")), r.t("PARTYTRN"), master, kSnapshotClient);
    r.insert(kSgBal, QStringLiteral("WDATE, EXCH, CODE, CL_BAL, BAL, CASH_ALLO, PEAK_CLR"),
             QStringLiteral("SELECT :D, U.EXCH, U.CODE, ROUND(SUM(U.CL_BAL), 2), ROUND(SUM(U.BAL), 2), ROUND(SUM(U.CASH_ALLO), 2),"
                            " ROUND(SUM(U.BAL) + SUM(U.PEAK), 2) FROM (%1) U GROUP BY U.CODE, U.EXCH")
                 .arg(parts.join(QStringLiteral(" UNION ALL "))));
}

void snapshotSecurities(StagingRun& r)
{
    Session& s = r.session;
    const bool own = s.companyLike(QStringLiteral("XAN")) || s.companyLike(QStringLiteral("HESK"));
    buildHoldings(r, {r.t("DEMATLGR"), false, QStringLiteral("D.TRXTYPE = 'M'")});
    buildPrices(r, {r.t("SHAREMST"), {r.t("RATEFILE"), r.t("CLGRATE")}, r.calc.valuePctExpr(), {}});
    const QString held = QStringLiteral("SELECT A.CLIENTTO AS CODE, A.SCRIPCD AS SCRIPCD, SUM(A.QTY) AS QTY FROM %1 A WHERE 1 = 1%2"
                                        " GROUP BY A.CLIENTTO, A.SCRIPCD")
                             .arg(QLatin1String(kHoldings), ownAccountExclusion(r, QStringLiteral("A.CLIENTCD"), own));
    r.insert(kSgStk, QStringLiteral("WDATE, EXCH, CODE, VALUE, ACTYPE, SH_NAME, SCRIPCD, ISIN, RATE, VAR, STOCK, CMQTY, FOQTY, COMQTY"),
             QStringLiteral("SELECT :D, 'ALL', K.CODE, ROUND(K.VALUE, 2), 'C', K.SH_NAME, K.SCRIPCD, K.ISIN, ROUND(K.RATE, 2),"
                            " ROUND(K.VAR, 2), ROUND(K.STOCK, 2), ROUND(CM.QTY, 2), ROUND(FO.QTY, 2), ROUND(CO.QTY, 2) FROM ("
                            "SELECT H.CODE AS CODE, P.SH_NAME AS SH_NAME, H.SCRIPCD AS SCRIPCD, P.PRICE AS RATE, P.PCT AS VAR, P.ISIN AS ISIN,"
                            " SUM(H.QTY) AS STOCK, SUM(H.QTY * P.PRICE * P.PCT / 100.0) AS VALUE%1"
                            " GROUP BY H.CODE, P.SH_NAME, H.SCRIPCD, P.PRICE, P.PCT, P.ISIN) K"
                            " LEFT JOIN %2 CM ON CM.TDATE = :D AND CM.CPUCC = K.CODE AND CM.ISINCD = K.ISIN"
                            " LEFT JOIN %3 FO ON FO.TDATE = :D AND FO.CPUCC = K.CODE AND FO.ISINCD = K.ISIN"
                            " LEFT JOIN %4 CO ON CO.TDATE = :D AND CO.CLIENTCD = K.CODE AND CO.INSTRUMENTS = K.ISIN")
                 .arg(valuedHoldings(held, r.t("PARTYMST")), r.t(kCSecPledge.name), r.t(kSecPledge.name),
                      StagingRun::fixed("COMM", "REPLEDGESECVALUE")));
    for (const char* t : {kHoldings, kPrices}) r.dropWorkTable(t);
}

}  // namespace

void collectSnapshot(CalcRun& run)
{
    StagingRun r(run, run.reportDate());
    r.bind(QStringLiteral("E"), run.toDate());
    r.clear({&kSgBal, &kSgStk});
    snapshotBalances(r);
    const SettlementDates dates =
        currentSettlementDates(r.db, r.t("SETTFILE"), QStringLiteral("NG"), r.date, r.session.companyLike(QStringLiteral("YORR")));
    run.settDate = dates.settDate;
    run.rateDate = dates.rateDate;
    r.setRateDate(dates.rateDate);
    snapshotSecurities(r);
}

void requireSnapshot(const CalcRun& run, Prerequisites& p)
{
    const QString by = QStringLiteral("Vevevedd Supervision Report");
    p.rowsFor(QStringLiteral("DRCRCODE"), QStringLiteral("WDATE"), run.reportDate(), by);
    p.rowsFor(QStringLiteral("DRCRCODE_REAL"), QStringLiteral("WDATE"), run.reportDate(), by);
    p.add({QStringLiteral("REPLEDGESECVALUE"), QStringLiteral("COMM"), {}, {}, {}, {}});
    const Session& s = run.session;
    if (!s.gComLink.isEmpty()) p.add({QStringLiteral("VOUFILE"), s.gComDbUser, s.gComLink, {}, {}, {}});
}

}  // namespace tamvex::daily::staging
