// The securities side of the capital-market collector: the rate date, then pledged, MTF,
// repledged, pool, commodity and unpaid securities, and the allocated deposits.
#include "core/session/Session.h"
#include "core/valuation/RateDate.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/collectors/CapitalMarket.h"
#include "daily_collateral/collectors/SecuritiesWork.h"
#include "daily_collateral/collectors/StagingParts.h"
#include "daily_collateral/collectors/StagingRun.h"
#include "daily_collateral/collectors/StagingTables.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "supervision/collateral/PoolMargin.h"

namespace tamvex::daily::staging {

namespace {

const QString kCmMtfAccountsSql = QStringLiteral("(SELECT U.CLIENTCD FROM %1 U WHERE U.BENTYPE = :MTFTYPE)");

// What every step of the securities side shares.
struct CmSecurities {
    StagingRun& r;
    QString master;       // PARTYMST
    QString mtfAccounts;  // the MTF demat accounts, for an IN
    QString ownOut;       // Hesko's own accounts left out, on A.CLIENTCD

    QString holdings(const QString& select) const { return valuedHoldings(select, master); }
    void insertValued(const OwnTable& t, const QString& holdingsSelect, const QString& exch = QStringLiteral("'CM'")) const
    {
        r.insert(t, QStringLiteral("WDATE, CODE, EXCH, SH_TYPE, VALUE, ACTYPE, SCRIPCD"),
                 QStringLiteral("SELECT :D, H.CODE, %1, NULL, ROUND(H.QTY * P.PRICE * P.PCT / 100.0, 2), 'C', H.SCRIPCD%2")
                     .arg(exch, holdings(holdingsSelect)));
    }
};

// Pledged to the firm (kinds `types`) per client and scrip: by CLIENTTO, or by trading code
// within the MTF accounts.
QString cmPledged(const CmSecurities& c, bool mtf)
{
    if (!mtf)
        return QStringLiteral("SELECT A.CLIENTTO AS CODE, A.SCRIPCD AS SCRIPCD, A.QTY AS QTY FROM %1 A WHERE A.TRXTYPE = 'M'%2")
            .arg(QLatin1String(kHoldings), c.ownOut);
    return QStringLiteral("SELECT T.PAR_CODE AS CODE, A.SCRIPCD AS SCRIPCD, A.QTY AS QTY FROM %1 A JOIN %2 T ON T.TCODE = A.TRADING_CODE"
                          " WHERE A.TRXTYPE IN ('M', 'V') AND A.CLIENTCD IN %3")
        .arg(QLatin1String(kHoldings), QLatin1String(kTradingCodes), c.mtfAccounts);
}

// Repledged, negated, per party of the "Sun" group under its trading code.
QString cmRepledgedOut(const CmSecurities& c, bool mtf)
{
    return QStringLiteral("SELECT T.PAR_CODE AS CODE, A.SCRIPCD AS SCRIPCD, 0 - A.QTY AS QTY FROM %1 A JOIN %2 T ON T.TCODE = A.TRADING_CODE"
                          " AND T.GROUPCODE LIKE 'Sun%' WHERE A.TRXTYPE = 'R'%3")
        .arg(QLatin1String(kHoldings), QLatin1String(kTradingCodes),
             mtf ? QStringLiteral(" AND A.CLIENTCD IN ") + c.mtfAccounts : c.ownOut);
}

// DC_PLEDGED (MTF, CODE, SCRIPCD, PLEDGED, NET): the holdings summed once per client and scrip,
// the ordinary ones (MTF 0) and those of the MTF accounts (MTF 1, 65-field screen): PLEDGED the
// pledged quantity (empty where the client has only repledged the scrip), NET the pledged
// less the repledged quantity.
const char* const kPledgedWork = "DC_PLEDGED";

void cmPledgedPositions(const CmSecurities& c, bool withMtf)
{
    QStringList parts;
    for (const bool mtf : {false, true}) {
        if (mtf && !withMtf) break;
        const QString flag = mtf ? QStringLiteral("1") : QStringLiteral("0");
        parts << QStringLiteral("SELECT %1 AS MTF, L.CODE, L.SCRIPCD, L.QTY AS PLEDGED, L.QTY AS NET FROM (%2) L").arg(flag, cmPledged(c, mtf))
              << QStringLiteral("SELECT %1, O.CODE, O.SCRIPCD, NULL, O.QTY FROM (%2) O").arg(flag, cmRepledgedOut(c, mtf));
    }
    c.r.workTable(kPledgedWork, QStringLiteral("MTF NUMBER, CODE VARCHAR2(25), SCRIPCD VARCHAR2(25), PLEDGED NUMBER, NET NUMBER"),
                  QStringLiteral("SELECT X.MTF, X.CODE, X.SCRIPCD, SUM(X.PLEDGED), SUM(X.NET) FROM (%1) X GROUP BY X.MTF, X.CODE, X.SCRIPCD")
                      .arg(parts.join(QStringLiteral(" UNION ALL "))),
                  {}, StagingRun::Grouping::Sorted);
}

// The positions of DC_PLEDGED as holdings (CODE, SCRIPCD, QTY): the pledged ones, or the net.
QString cmPositions(bool mtf, bool pledgedOnly)
{
    return QStringLiteral("SELECT W.CODE, W.SCRIPCD, W.%1 AS QTY FROM %2 W WHERE W.MTF = %3%4")
        .arg(pledgedOnly ? QStringLiteral("PLEDGED") : QStringLiteral("NET"), QLatin1String(kPledgedWork),
             mtf ? QStringLiteral("1") : QStringLiteral("0"), pledgedOnly ? QStringLiteral(" AND W.PLEDGED IS NOT NULL") : QString());
}

// EN_STK_ZRV and EN_STK_MTF: quantity, rate, percentage and value per client and scrip.
void cmPledgedSecurities(const CmSecurities& c, const OwnTable& target, bool mtf)
{
    c.r.insert(target, QStringLiteral("WDATE, CODE, EXCH, SH_TYPE, ISIN, STOCK, VALUE, ACTYPE, SCRIPCD, RATE, VAR"),
               QStringLiteral("SELECT :D, H.CODE, 'CM', P.SH_NAME, P.ISIN, ROUND(H.QTY, 2), ROUND(H.QTY * P.PRICE * P.PCT / 100.0, 2),"
                              " 'C', H.SCRIPCD, ROUND(P.PRICE, 2), ROUND(P.PCT, 2)%1")
                   .arg(c.holdings(cmPositions(mtf, true))));
}

// EN_R_ZRV: repledged through the firm's repledge account of each segment.
void cmRepledgedBySegment(const CmSecurities& c)
{
    const QString select =
        QStringLiteral("SELECT T.PAR_CODE AS CODE, A.SCRIPCD AS SCRIPCD, X.EXCH AS EXCH, SUM(A.QTY_STRICT) AS QTY FROM %1 A"
                       " JOIN (%2) X ON X.ACCT = A.ACCT JOIN %3 T ON T.TCODE = A.TRADING_CODE WHERE A.TRXTYPE = 'R'"
                       " GROUP BY T.PAR_CODE, A.SCRIPCD, X.EXCH")
            .arg(QLatin1String(kHoldings), repledgeAccounts(c.r, collateralSegments()), QLatin1String(kTradingCodes));
    c.insertValued(kEnRZrv, select, QStringLiteral("H.EXCH"));
}

// EN_P_ZRV: the pool of pay-outs pending, at the clearing member's margin per share of the date.
void cmPoolAtMargin(StagingRun& r)
{
    r.insert(kEnPZrv, QStringLiteral("WDATE, CODE, EXCH, SH_TYPE, VALUE, ACTYPE, SCRIPCD"),
             QStringLiteral("SELECT :D, PM.CODE, 'CM', 'POOL', PM.AMT, 'C', PM.SCRIPCD FROM (%1) PM")
                 .arg(poolMarginByClient({r.t("DEMATLGR"), r.t("SHAREMST"), r.t("SETTFILE"), r.t("MARGIN_CLMG02")}, QStringLiteral(":D"),
                                         PoolNetQty::NonZero, true)));
}

// EN_P_ZRV: the pool valued at price and percentage (Yorr, Nuvex; Xantor on the 51-field screen).
void cmPoolAtPrice(StagingRun& r)
{
    r.insert(kEnPZrv, QStringLiteral("WDATE, CODE, EXCH, SH_TYPE, VALUE, ACTYPE, SCRIPCD"),
             QStringLiteral("SELECT :D, V.CODE, 'CM', 'POOL', ROUND(V.VALUE, 2), 'C', V.SCRIPCD FROM (%1) V")
                 .arg(pricedPool(r, r.t("DEMATLGR"), r.t("SETTFILE"), {r.t("RATEFILE"), r.t("CLGRATE")}, true)));
}

// EN_COMM_ZRV and EN_COMM_ZRV_DT (commodity link set): the warehouse receipts pledged in the
// commodity back office; with EN_COMPLG_FILE "Y" (65-field screen) EN_COMM_ZRV takes the
// commodity repledge file of the date instead.
void cmCommodityPledges(StagingRun& r)
{
    Session& s = r.session;
    const QString pledges = r.at("STOCKPLEDGE", s.gComLink, s.gComDbUser);
    const QString rates = r.at("STOCKPLEDGERATE", s.gComLink, s.gComDbUser);
    const QString columns = QStringLiteral("WDATE, CODE, EXCH, SH_TYPE, VALUE, ACTYPE");
    if (r.calc.fields65() && s.gComplianceLogFile == QLatin1String("Y"))
        r.insert(kEnCommZrv, columns,
                 QStringLiteral("SELECT :D, X.CLIENTCD, 'MCX', 'WH', ROUND(SUM(X.VALUE_AFTER_HAIRCUT), 2), 'C' FROM %1 X"
                                " WHERE X.TDATE = :D GROUP BY X.CLIENTCD")
                     .arg(r.at("REPLEDGEMCX", QString(), s.gComDbUser)));
    else
        r.insert(kEnCommZrv, columns,
                 QStringLiteral("SELECT :D, W.CODE, W.EXCH, 'WH', ROUND(W.VALUE, 2), 'C' FROM (%1) W")
                     .arg(warehouseReceipts(pledges, rates, false)));
    r.insert(kEnCommZrvDt, QStringLiteral("WDATE, CODE, EXCH, SCRIPCD, SH_NAME, RATE, VAR, STOCK, VALUE"),
             QStringLiteral("SELECT :D, Q.CLIENTCODE, Q.EXCHANGE, Q.SYMBOL, Q.SYMBOL, ROUND(R.RATE, 2), ROUND(100 - R.RATE_VAR, 2),"
                            " ROUND(SUM(Q.QTY), 2), ROUND(SUM(Q.QTY * R.RATE * (100 - R.RATE_VAR) / 100.0), 2)"
                            " FROM (SELECT S.CLIENTCODE, S.SYMBOL, S.EXCHANGE, SUM(S.QTY) AS QTY FROM %1 S WHERE S.TRD_DATE <= :D"
                            " GROUP BY S.CLIENTCODE, S.SYMBOL, S.EXCHANGE) Q"
                            " JOIN %2 R ON R.SYMBOL = Q.SYMBOL AND R.EXCHANGE = Q.EXCHANGE AND R.WDATE = :RDATE"
                            " GROUP BY Q.CLIENTCODE, Q.EXCHANGE, Q.SYMBOL, R.RATE, 100 - R.RATE_VAR HAVING SUM(Q.QTY) <> 0")
                 .arg(pledges, rates));
}

// EN_T_ZRV and EN_T_ZRV_DT: client securities in the firm's client-unpaid accounts, at no more
// than 80 % (Yorr: the full percentage in EN_T_ZRV).
void cmUnpaid(const CmSecurities& c)
{
    const QString unpaid = QStringLiteral("SELECT A.CLIENTTO AS CODE, A.SCRIPCD AS SCRIPCD, SUM(A.QTY) AS QTY FROM %1 A"
                                          " WHERE A.TRXTYPE = 'B' GROUP BY A.CLIENTTO, A.SCRIPCD")
                               .arg(QLatin1String(kHoldings));
    const QString pct = c.r.session.companyLike(QStringLiteral("YORR")) ? QStringLiteral("P.PCT") : QStringLiteral("LEAST(80, P.PCT)");
    c.r.insert(kEnTZrv, QStringLiteral("WDATE, CODE, EXCH, VALUE"),
               QStringLiteral("SELECT :D, H.CODE, 'CM', ROUND(H.QTY * P.PRICE * %1 / 100.0, 2)%2").arg(pct, c.holdings(unpaid)));
    c.r.insert(kEnTZrvDt, QStringLiteral("WDATE, CODE, EXCH, SCRIPCD, SH_NAME, ISIN, RATE, VAR, STOCK, VALUE"),
               QStringLiteral("SELECT :D, H.CODE, 'CM', H.SCRIPCD, P.SH_NAME, P.ISIN, ROUND(P.PRICE, 2), ROUND(LEAST(80, P.PCT), 2),"
                              " ROUND(H.QTY, 2), ROUND(H.QTY * P.PRICE * LEAST(80, P.PCT) / 100.0, 2)"
                              " FROM (%1) H JOIN %2 M ON M.PAR_CODE = H.CODE AND M.GROUPCODE LIKE 'Sundry%'"
                              " JOIN %3 P ON P.SCRIPCD = H.SCRIPCD WHERE H.QTY <> 0")
                   .arg(unpaid, c.master, QLatin1String(kPrices)));
}

}  // namespace

void capitalMarketSecurities(StagingRun& r)
{
    Session& s = r.session;
    const bool n65 = r.calc.fields65();
    const SettlementDates dates = currentSettlementDates(r.db, r.t("SETTFILE"), n65 ? QStringLiteral("NG") : QStringLiteral("NN"),
                                                         r.date, s.companyLike(QStringLiteral("YORR")));
    r.calc.settDate = dates.settDate;
    r.calc.rateDate = dates.rateDate;
    r.setRateDate(dates.rateDate);

    r.bind(QStringLiteral("MTFTYPE"), s.companyLike(QStringLiteral("KAVR")) ? QStringLiteral("COLL NSE") : QStringLiteral("MTF NSE"));
    const QString subclient = r.t("SUBCLIENT");
    CmSecurities c{r, r.t("PARTYMST"), kCmMtfAccountsSql.arg(subclient),
                   ownAccountExclusion(r, QStringLiteral("A.CLIENTCD"), s.companyLike(QStringLiteral("HESK")))};
    QString rows = QStringLiteral("D.TRXTYPE IN ('M', 'R')"
                                  " OR (D.TRXTYPE = 'B' AND D.CLIENTCD IN (SELECT U.CLIENTCD FROM %1 U WHERE U.TYPE = 'CLNT UNPAID'))")
                       .arg(subclient);
    if (n65) rows += QStringLiteral(" OR (D.TRXTYPE = 'V' AND D.CLIENTCD IN %1)").arg(c.mtfAccounts);
    buildHoldings(r, {r.t("DEMATLGR"), true, rows});
    buildPrices(r, {r.t("SHAREMST"), {r.t("RATEFILE"), r.t("CLGRATE")}, r.calc.valuePctExpr(), {}});
    buildTradingCodes(r, c.master);

    cmPledgedPositions(c, n65);
    cmPledgedSecurities(c, kEnStkZrv, false);
    if (n65) cmPledgedSecurities(c, kEnStkMtf, true);
    c.insertValued(kEnPRZrv, cmPositions(false, false));
    if (n65) c.insertValued(kEnPRMtf, cmPositions(true, false));
    cmRepledgedBySegment(c);
    const bool atPrice = s.companyLike(QStringLiteral("YORR")) || s.companyLike(QStringLiteral("NUV")) ||
                         (!n65 && s.companyLike(QStringLiteral("XAN")));
    if (atPrice) cmPoolAtPrice(r);
    else cmPoolAtMargin(r);
    if (!s.gComLink.isEmpty()) cmCommodityPledges(r);
    fillAllocation(r, collateralSegments(), BankSegment::AllSegments, false);
    cmUnpaid(c);
    for (const char* t : {kHoldings, kPrices, kTradingCodes, kPledgedWork}) r.dropWorkTable(t);
}

}  // namespace tamvex::daily::staging
