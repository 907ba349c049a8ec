#include "daily_collateral/client_eod/calc/NetBalance.h"

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"

namespace tamvex::daily {

namespace {

// The securities-ledger accounts the firm Hesko keeps out of pledged and repledged values.
const char* const kHeskoAccounts = " AND L.CLIENTCD NOT IN ('HSKCMC', 'HSKCMN', 'DUDUDAR', 'ZORERAZ')";

// Quantities per client and scrip (CTE columns CODE, SCRIPCD, QTY) valued at the rate rows:
// client of a sundry party, scrip in the scrip master, quantity x price not 0.
QString pledgeValue(const QString& quantities, const QString& value, const QString& master, const QString& scrips)
{
    return QStringLiteral("SELECT Q.CODE, ROUND(SUM(%2), 2) AS V FROM %1 Q"
                          " LEFT JOIN R ON R.RATE_CODE = Q.SCRIPCD LEFT JOIN C ON C.CLG_SCRIPCD = Q.SCRIPCD"
                          " WHERE EXISTS (SELECT 1 FROM %3 P WHERE P.PAR_CODE = Q.CODE AND P.GROUPCODE LIKE 'Sundry%')"
                          " AND EXISTS (SELECT 1 FROM %4 S WHERE S.SH_CODE = Q.SCRIPCD)"
                          " AND Q.QTY * %5 <> 0 GROUP BY Q.CODE")
        .arg(quantities, value, master, scrips, QStringLiteral("NVL(R.CLOS, NVL(C.CLG_RATE, 0))"));
}

}  // namespace

qint64 calcNetBalance(Session& s, const NetBalanceOptions& o)
{
    for (const OwnTable* t : {&kEnCollNetbal, &kLatestMargin}) ensureTable(s, *t);
    const QString master = s.table(QStringLiteral("PARTYMST")), ledger = s.table(QStringLiteral("DEMATLGR"));
    const QString sundry = QStringLiteral("EXISTS (SELECT 1 FROM %1 P WHERE P.PAR_CODE = %2 AND P.GROUPCODE = 'Sundry Debtors/Creditors')");
    const QString hesko = s.companyLike(QStringLiteral("HESK")) ? QString::fromLatin1(kHeskoAccounts) : QString();
    auto balances = [&](const QString& table) {
        return QStringLiteral("SELECT B.CODE, SUM(B.BAL) AS V FROM %1 B WHERE B.WDATE = :D AND %2 GROUP BY B.CODE")
            .arg(s.table(table), sundry.arg(master, QStringLiteral("B.CODE")));
    };

    valuation::ScripRates rates{s.table(QStringLiteral("RATEFILE")), s.table(QStringLiteral("CLGRATE")),
                                valuation::RateKey::onDate(o.rateDate)};
    rates.scrips = QStringLiteral("SELECT SCRIPCD FROM PQ UNION SELECT SCRIPCD FROM RQ UNION SELECT SCRIPCD FROM BQ");
    const QString price = valuation::price(rates);
    const QString pledged = valuation::holdingValue(QStringLiteral("Q.QTY"), price, valuation::haircut(rates, o.haircut));
    const QString unpaid = valuation::holdingValue(
        QStringLiteral("Q.QTY"), price, QStringLiteral("LEAST(%1, 80)").arg(valuation::haircut(rates, valuation::Haircut::RateVar)));

    const QString ctes =
        QStringLiteral(
            "BL AS (%1), CL AS (%2),"
            " EP AS (SELECT SUBSTR(PARTY_CD, 3) AS CODE, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) AS V FROM %3"
            " WHERE WDATE <= :D AND PARTY_CD LIKE 'E-%' AND LENGTH(PARTY_CD) > 2 GROUP BY SUBSTR(PARTY_CD, 3)"
            " HAVING SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) <> 0),"
            " LM AS (SELECT L.CODE, SUM(L.MARGIN_P) AS V FROM %4 L WHERE L.WDATE = :D AND L.CODE IS NOT NULL AND %5 GROUP BY L.CODE),"
            // The securities ledger read once: its margin-pledge, repledge and unpaid rows to the
            // date. Nearly every row lies before the date: one pass beats the date index.
            " DL AS MATERIALIZED (SELECT TRXTYPE, CLIENTCD, CLIENTTO, TRADING_CODE, SCRIPCD, CREDIT, DEBIT FROM %6"
            " WHERE TRXTYPE IN ('M', 'R', 'B') AND DDATE <= :D),"
            " MQ AS (SELECT L.CLIENTTO AS CODE, L.SCRIPCD, SUM(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) AS QTY FROM DL L"
            " WHERE L.TRXTYPE = 'M' AND L.CLIENTTO IS NOT NULL%7 GROUP BY L.CLIENTTO, L.SCRIPCD),"
            " RQ AS MATERIALIZED (SELECT P.PAR_CODE AS CODE, L.SCRIPCD, SUM(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) AS QTY FROM DL L"
            " JOIN %8 P ON NVL(P.SHORTNM, P.PAR_CODE) = L.TRADING_CODE AND P.GROUPCODE LIKE 'Sun%'"
            " WHERE L.TRXTYPE = 'R'%7 GROUP BY P.PAR_CODE, L.SCRIPCD),"
            " PQ AS MATERIALIZED (SELECT CODE, SCRIPCD, SUM(QTY) AS QTY FROM (SELECT CODE, SCRIPCD, QTY FROM MQ"
            " UNION ALL SELECT CODE, SCRIPCD, -QTY FROM RQ) X GROUP BY CODE, SCRIPCD),"
            " BQ AS MATERIALIZED (SELECT L.CLIENTTO AS CODE, L.SCRIPCD, SUM(L.DEBIT - L.CREDIT) AS QTY FROM DL L"
            " WHERE L.TRXTYPE = 'B' AND L.CLIENTTO IS NOT NULL"
            " AND L.CLIENTCD IN (SELECT U.CLIENTCD FROM %9 U WHERE U.TYPE = 'CLNT UNPAID')"
            " GROUP BY L.CLIENTTO, L.SCRIPCD HAVING SUM(L.DEBIT - L.CREDIT) <> 0),")
            .arg(balances(QStringLiteral("DRCRCODE")), balances(tableName(o.balanceTable)), s.table(QStringLiteral("PARTYTRN")),
                 s.table(QStringLiteral("LATEST_MARGIN")), sundry.arg(master, QStringLiteral("L.CODE")), ledger + dialect::fullScan(s.db().engine()), hesko, master,
                 s.table(QStringLiteral("SUBCLIENT")));
    const QString shares = s.table(QStringLiteral("SHAREMST"));
    const QString values =
        QStringLiteral(" %1, PV AS (%2), RV AS (%3),"
                       " CV AS (SELECT Q.CODE, ROUND(SUM(%4), 2) AS V FROM BQ Q"
                       " LEFT JOIN R ON R.RATE_CODE = Q.SCRIPCD LEFT JOIN C ON C.CLG_SCRIPCD = Q.SCRIPCD GROUP BY Q.CODE),")
            .arg(valuation::rateCtes(rates), pledgeValue(QStringLiteral("PQ"), pledged, master, shares),
                 pledgeValue(QStringLiteral("RQ"), pledged, master, shares), unpaid);
    // One row per client over every source: MARGIN, RPLG, BAL, EPI, PLG_RPLG, CUSA, CLR_BAL.
    const QString sums =
        QStringLiteral(" U AS (SELECT CODE, SUM(M) AS M, SUM(RP) AS RP, SUM(BAL) AS BAL, SUM(EPI) AS EPI, SUM(PLG) AS PLG,"
                       " SUM(CUSA) AS CUSA, SUM(CLR) AS CLR FROM ("
                       "SELECT CODE, V AS M, 0 AS RP, 0 AS BAL, 0 AS EPI, 0 AS PLG, 0 AS CUSA, 0 AS CLR FROM LM"
                       " UNION ALL SELECT CODE, 0, V, 0, 0, 0, 0, 0 FROM RV"
                       " UNION ALL SELECT CODE, 0, 0, V, 0, 0, 0, 0 FROM BL"
                       " UNION ALL SELECT CODE, 0, 0, 0, V, 0, 0, 0 FROM EP"
                       " UNION ALL SELECT CODE, 0, 0, 0, 0, V, 0, 0 FROM PV"
                       " UNION ALL SELECT CODE, 0, 0, 0, 0, 0, V, 0 FROM CV"
                       " UNION ALL SELECT CODE, 0, 0, 0, 0, 0, 0, V FROM CL) X GROUP BY CODE),"
                       " T AS (SELECT U.*, NVL(BAL, 0) + NVL(EPI, 0) + NVL(PLG, 0) + NVL(CUSA, 0) AS TOT,"
                       " GREATEST(NVL(M, 0) - NVL(RP, 0), 0) AS REQ FROM U)");
    const QString netDepo = o.clearWithEpi ? QStringLiteral("NVL(CLR, 0) + NVL(EPI, 0)")
                                           : QStringLiteral("GREATEST(NVL(CLR, 0), LEAST(REQ, TOT))");
    const QString table = s.table(QString::fromLatin1(kEnCollNetbal.name));
    const QString sql =
        QStringLiteral("INSERT INTO %1 (WDATE, CODE, MARGIN, RPLG, BAL, EPI, PLG_RPLG, CUSA, POOL, TOTAL, CLR_BAL, MARGIN_REQ,"
                       " NET_DEPO, MARGIN_SHORTAGE) WITH %2%3%4"
                       " SELECT :D, CODE, NVL(M, 0), NVL(RP, 0), ROUND(NVL(BAL, 0), 2), ROUND(NVL(EPI, 0), 2), ROUND(NVL(PLG, 0), 2),"
                       " ROUND(NVL(CUSA, 0), 2), 0, ROUND(TOT, 2), NVL(CLR, 0), REQ, %5, TOT + NVL(RP, 0) - NVL(M, 0) FROM T")
            .arg(table, ctes, values, sums, netDepo);
    Binds binds{{QStringLiteral("D"), o.date}};
    valuation::addRateBinds(rates, binds);

    Db& db = s.db();
    Transaction tx(db);
    RowReplace(s, {QStringLiteral("Calc"), runDateText(o.date)}).replaceDate(table, QStringLiteral("WDATE"), o.date);
    const qint64 n = db.exec(sql, binds);
    tx.commit();
    return n;
}

}  // namespace tamvex::daily
