#include "daily_collateral/collectors/Commodity.h"

#include "core/session/Session.h"
#include "core/valuation/RateDate.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/chain/Prerequisites.h"
#include "daily_collateral/collectors/BrokerCollateral.h"
#include "daily_collateral/collectors/SecuritiesWork.h"
#include "daily_collateral/collectors/StagingParts.h"
#include "daily_collateral/collectors/StagingRun.h"
#include "daily_collateral/collectors/StagingTables.h"

namespace tamvex::daily::staging {

namespace {

const QStringList kCommodityExchanges{"MCX", "NCDEX", "ICEX"};

// The NSE database's table over its link.
QString comNse(StagingRun& r, const char* table) { return r.at(table, r.session.gNseLink, r.session.gNseDbUser); }

// The value of a client's holdings per client and scrip ("MCX"); `shareType` adds it to the rows.
void comValued(StagingRun& r, const OwnTable& target, const QString& holdings, bool shareType)
{
    r.insert(target, QStringLiteral("WDATE, CODE, EXCH, SH_TYPE, VALUE, ACTYPE, SCRIPCD"),
             QStringLiteral("SELECT :D, H.CODE, 'MCX', %1, ROUND(H.QTY * P.PRICE * P.PCT / 100.0, 2), 'C', H.SCRIPCD%2")
                 .arg(shareType ? QStringLiteral("NVL(P.SHARE_TYPE, 'EQ')") : QStringLiteral("NULL"),
                      valuedHoldings(holdings, r.t("PARTYMST"))));
}

QString comHeld(const char* kind, const char* client)
{
    return QStringLiteral("SELECT A.%2 AS CODE, A.SCRIPCD AS SCRIPCD, SUM(A.QTY) AS QTY FROM %1 A WHERE A.TRXTYPE = '%3'"
                          " GROUP BY A.%2, A.SCRIPCD")
        .arg(QLatin1String(kHoldings), QLatin1String(client), QLatin1String(kind));
}

// Pledged, pledged less repledged, repledged, pool and unpaid securities (NSE link set).
void comSecurities(StagingRun& r)
{
    const QString subclient = r.t("SUBCLIENT");
    buildHoldings(r, {r.t("DEMATLGR_COMM"), false,
                      QStringLiteral("D.TRXTYPE IN ('M', 'R') OR (D.TRXTYPE = 'B' AND D.CLIENTCD IN"
                                     " (SELECT U.CLIENTCD FROM %1 U WHERE U.TYPE = 'CLNT UNPAID'))")
                          .arg(subclient)});
    const valuation::RateRows rates{comNse(r, "RATEFILE"), comNse(r, "CLGRATE")};
    buildPrices(r, {comNse(r, "SHAREMST"), rates, r.calc.valuePctExpr(), {}});

    comValued(r, kEnStkZrv, comHeld("M", "CLIENTTO"), true);
    comValued(r, kEnPRZrv,
              QStringLiteral("SELECT X.CODE, X.SCRIPCD, SUM(X.QTY) AS QTY FROM (%1 UNION ALL"
                             " SELECT A.TRADING_CODE, A.SCRIPCD, 0 - A.QTY FROM %2 A WHERE A.TRXTYPE = 'R') X GROUP BY X.CODE, X.SCRIPCD")
                  .arg(QStringLiteral("SELECT A.CLIENTTO AS CODE, A.SCRIPCD AS SCRIPCD, A.QTY AS QTY FROM %1 A WHERE A.TRXTYPE = 'M'")
                           .arg(QLatin1String(kHoldings)),
                       QLatin1String(kHoldings)),
              false);
    r.insert(kEnRZrv, QStringLiteral("WDATE, CODE, EXCH, SH_TYPE, VALUE, ACTYPE, SCRIPCD"),
             QStringLiteral("SELECT :D, H.CODE, H.EXCH, NULL, ROUND(H.QTY * P.PRICE * P.PCT / 100.0, 2), 'C', H.SCRIPCD%1")
                 .arg(valuedHoldings(QStringLiteral("SELECT A.TRADING_CODE AS CODE, A.SCRIPCD AS SCRIPCD, X.EXCH AS EXCH,"
                                                    " SUM(A.QTY_STRICT) AS QTY FROM %1 A JOIN (%2) X ON X.ACCT = A.ACCT"
                                                    " WHERE A.TRXTYPE = 'R' GROUP BY A.TRADING_CODE, A.SCRIPCD, X.EXCH")
                                         .arg(QLatin1String(kHoldings), repledgeAccounts(r, kCommodityExchanges)),
                                     r.t("PARTYMST"))));
    r.insert(kEnPZrv, QStringLiteral("WDATE, CODE, EXCH, SH_TYPE, VALUE, ACTYPE, SCRIPCD"),
             QStringLiteral("SELECT :D, V.CODE, 'MCX', 'POOL', ROUND(V.VALUE, 2), 'C', V.SCRIPCD FROM (%1) V")
                 .arg(pricedPool(r, r.t("DEMATLGR_COMM"), comNse(r, "SETTFILE"), rates, false)));
}

void comUnpaid(StagingRun& r)
{
    r.insert(kEnTZrv, QStringLiteral("WDATE, CODE, EXCH, VALUE"),
             QStringLiteral("SELECT :D, H.CODE, 'MCX', ROUND(H.QTY * P.PRICE * P.PCT / 100.0, 2)%1")
                 .arg(valuedHoldings(comHeld("B", "CLIENTTO"), r.t("PARTYMST"))));
}

}  // namespace

void collectCommodity(CalcRun& run)
{
    StagingRun r(run, run.reportDate());
    Session& s = r.session;
    r.clear({&kEnZrv, &kEnMrgZrv, &kEnFdrZrv, &kEnBgZrv, &kEnStkZrv, &kEnCommZrv, &kEnMtmZrv, &kEnTZrv, &kEnPZrv, &kEnPRZrv,
             &kEnRZrv, &kEnEarlyZrv, &kEnAlloZrv});
    const QString columns = QStringLiteral("WDATE, EXCH, CODE, VALUE");
    r.insert(kEnZrv, columns,
             QStringLiteral("SELECT :D, Z.EXCH, Z.CODE, ROUND(Z.VALUE, 2) FROM (%1) Z").arg(debitBalances(r.t(run.balanceTable()), "MCX")));
    r.insert(kEnMtmZrv, columns,
             QStringLiteral("SELECT :D, 'MCX', P.PARTY_CD, ROUND(SUM(%1), 2) FROM %2 P WHERE P.VALUE_DATE = :D"
                            " AND SUBSTR(P.BILLNO, 1, 4) IN (%3) GROUP BY P.PARTY_CD")
                 .arg(ledgerAmount(QStringLiteral("P")), r.t("PARTYTRN"), QLatin1String(kCommodityBills)));
    r.insert(kEnMrgZrv, columns,
             QStringLiteral("SELECT :D, 'MCX', B.CODE, ROUND(SUM(NVL(B.BAL, 0)), 2) FROM %1 B WHERE B.WDATE = :D GROUP BY B.CODE")
                 .arg(r.t("DRCRCODE_MARGIN")));
    fillDeposits(r, kEnFdrZrv, "FDR", "MCX", {});
    fillDeposits(r, kEnBgZrv, "BG", "MCX", {});

    const bool nse = !s.gNseLink.isEmpty();
    run.rateDate = nse ? rateDateBefore(r.db, comNse(r, "SETTFILE"), run.fields65() ? QStringLiteral("NG") : QStringLiteral("NN"), r.date)
                       : r.date;
    r.setRateDate(run.rateDate);
    if (nse) comSecurities(r);
    r.insert(kEnCommZrv, QStringLiteral("WDATE, CODE, EXCH, SH_TYPE, VALUE, ACTYPE"),
             QStringLiteral("SELECT :D, W.CODE, W.EXCH, 'WH', ROUND(W.VALUE, 2), 'C' FROM (%1) W")
                 .arg(warehouseReceipts(r.t("STOCKPLEDGE"), r.t("STOCKPLEDGERATE"), false)));
    fillAllocation(r, kCommodityExchanges, BankSegment::Commodity, !run.fields65());
    if (nse) {
        comUnpaid(r);
        for (const char* t : {kHoldings, kPrices}) r.dropWorkTable(t);
    }
    collectBrokerCollateral(r);
}

void requireCommodity(const CalcRun& run, Prerequisites& p)
{
    requireBalanceTables(run, p);
    requireMarginDetail(run, p);
    requireBrokerMasters(run, p);
    const Session& s = run.session;
    if (!s.gNseLink.isEmpty())
        for (const char* t : {"SETTFILE", "RATEFILE", "CLGRATE", "SHAREMST"})
            p.add({QString::fromLatin1(t), s.gNseDbUser, s.gNseLink, {}, {}, {}});
}

}  // namespace tamvex::daily::staging
