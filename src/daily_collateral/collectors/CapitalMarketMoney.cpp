// The money side of the capital-market collector: balances, the day's bills, MTF accounts,
// deposits and early pay-in.
#include "core/session/Session.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/collectors/CapitalMarket.h"
#include "daily_collateral/collectors/StagingParts.h"
#include "daily_collateral/collectors/StagingRun.h"
#include "daily_collateral/collectors/StagingTables.h"
#include "platform/db/Dialect.h"

namespace tamvex::daily::staging {

namespace {

const char* const kCmLedgerWork = "DC_CM_LEDGER";
const char* const kCmMtfAccounts = "DC_MTF_ACCOUNTS";

// EN_ZRV: the debit balance in "CM", and a 0 row in "FO" and "CD" (and "MCX", "NCDEX" with a
// commodity link) for every client of the balance table.
void cmDebitBalances(StagingRun& r)
{
    const QString balances = r.t(r.calc.balanceTable());
    QString zeroSegments = QStringLiteral("SELECT 'FO' AS EXCH UNION ALL SELECT 'CD'");
    if (!r.session.gComLink.isEmpty()) zeroSegments += QStringLiteral(" UNION ALL SELECT 'MCX' UNION ALL SELECT 'NCDEX'");
    r.insert(kEnZrv, QStringLiteral("WDATE, EXCH, CODE, VALUE"),
             QStringLiteral("SELECT :D, U.EXCH, U.CODE, ROUND(SUM(U.VALUE), 2) FROM (%1"
                            " UNION ALL SELECT Z.CODE, X.EXCH, 0 FROM (SELECT DISTINCT B.CODE FROM %2 B WHERE B.WDATE = :D) Z"
                            " CROSS JOIN (%3) X) U GROUP BY U.CODE, U.EXCH")
                 .arg(debitBalances(balances, "CM"), balances, zeroSegments),
             StagingRun::Grouping::Sorted);
}

// EN_MTM_ZRV: the day's bills by value date; capital-market and currency bills in "CM",
// commodity bills under their exchange.
void cmDayBills(StagingRun& r)
{
    Session& s = r.session;
    // The 65-field screen compares "DLV" with the bill number's first four characters.
    const QString cashBills = r.calc.fields65()
                                  ? QStringLiteral("SUBSTR(P.BILLNO, 1, 4) IN (%1, 'DLV')").arg(QLatin1String(kDerivativeBills))
                                  : QStringLiteral("(P.BILLNO LIKE 'DLV%' OR SUBSTR(P.BILLNO, 1, 4) IN (%1))").arg(QLatin1String(kDerivativeBills));
    QStringList parts;
    parts << QStringLiteral("SELECT P.PARTY_CD AS CODE, 'CM' AS EXCH, %1 AS VALUE FROM %2 P WHERE P.VALUE_DATE = :D AND %3")
                 .arg(ledgerAmount(QStringLiteral("P")), r.t("PARTYTRN"), cashBills);
    if (!s.gCurrLink.isEmpty())
        parts << QStringLiteral("SELECT P.PARTY_CD, 'CM', %1 FROM %2 P WHERE P.VALUE_DATE = :D AND SUBSTR(P.BILLNO, 1, 4) IN (%3)")
                     .arg(ledgerAmount(QStringLiteral("P")), r.at("PARTYTRN", s.gCurrLink, s.gCurrDbUser), QLatin1String(kCurrencyBills));
    if (!s.gComLink.isEmpty())
        parts << QStringLiteral("SELECT P.PARTY_CD, P.EXCHANGE, %1 FROM %2 P WHERE P.VALUE_DATE = :D"
                                " AND P.EXCHANGE IN ('MCX', 'NCDEX', 'ICEX') AND SUBSTR(P.BILLNO, 1, 4) IN (%3)")
                     .arg(ledgerAmount(QStringLiteral("P")), r.at("PARTYTRN", s.gComLink, s.gComDbUser), QLatin1String(kCommodityBills));
    r.insert(kEnMtmZrv, QStringLiteral("WDATE, EXCH, CODE, VALUE"),
             QStringLiteral("SELECT :D, U.EXCH, U.CODE, ROUND(SUM(U.VALUE), 2) FROM (%1) U GROUP BY U.CODE, U.EXCH")
                 .arg(parts.join(QStringLiteral(" UNION ALL "))),
             StagingRun::Grouping::Sorted);
}

// The MTF accounts (65-field screen): funding accounts (MGNCODE), collateral accounts
// (COLLCODE) and "F-" accounts of the client master; and one pass over the ledger up to the
// date for their balances and the early pay-in entries.
void cmLedgerPass(StagingRun& r)
{
    const QString master = r.t("PARTYMST");
    const QString accounts =
        r.calc.fields65()
            ? QStringLiteral("SELECT A.CODE, MAX(A.V), MAX(A.C), MAX(A.F) FROM ("
                             "SELECT M.MGNCODE AS CODE, 1 AS V, 0 AS C, 0 AS F FROM %1 M WHERE M.MGNCODE IS NOT NULL"
                             " UNION ALL SELECT M.COLLCODE, 0, 1, 0 FROM %1 M WHERE M.COLLCODE IS NOT NULL"
                             " UNION ALL SELECT M.PAR_CODE, 0, 0, 1 FROM %1 M WHERE M.PAR_CODE LIKE 'F-%') A"
                             " WHERE A.CODE IN (SELECT X.PAR_CODE FROM %1 X) GROUP BY A.CODE")
                  .arg(master)
            : QStringLiteral("SELECT M.PAR_CODE, 0, 0, 0 FROM %1 M WHERE 1 = 0").arg(master);
    r.workTable(kCmMtfAccounts, QStringLiteral("CODE VARCHAR2(25) NOT NULL PRIMARY KEY, V NUMBER, C NUMBER, F NUMBER"), accounts);
    const QString amount = ledgerAmount(QStringLiteral("P"));
    r.workTable(kCmLedgerWork, QStringLiteral("PARTY_CD VARCHAR2(25), MTF NUMBER, EPI NUMBER"),
                QStringLiteral("SELECT P.PARTY_CD, SUM(CASE WHEN A.CODE IS NOT NULL THEN %1 END),"
                               " SUM(CASE WHEN P.CHQNO = 'EPI' THEN %1 END)"
                               " FROM %2 P%3 LEFT JOIN %4 A ON A.CODE = P.PARTY_CD"
                               " WHERE P.WDATE <= :D AND P.PARTY_CD IS NOT NULL AND (P.CHQNO = 'EPI' OR A.CODE IS NOT NULL)"
                               " GROUP BY P.PARTY_CD")
                    .arg(amount, r.t("PARTYTRN"), dialect::fullScan(r.db.engine()), QLatin1String(kCmMtfAccounts)));
}

// EN_MTF_ZRV: one "CM" row per MTF account with entries up to the date.
void cmMtfBalances(StagingRun& r)
{
    r.insert(kEnMtfZrv, QStringLiteral("WDATE, EXCH, CODE, VALUE, FBAL, CBAL"),
             QStringLiteral("SELECT :D, 'CM', L.PARTY_CD, ROUND(CASE WHEN A.V = 1 THEN L.MTF ELSE 0 END, 2),"
                            " ROUND(CASE WHEN A.F = 1 THEN L.MTF ELSE 0 END, 2), ROUND(CASE WHEN A.C = 1 THEN L.MTF ELSE 0 END, 2)"
                            " FROM %1 L JOIN %2 A ON A.CODE = L.PARTY_CD WHERE L.MTF IS NOT NULL")
                 .arg(QLatin1String(kCmLedgerWork), QLatin1String(kCmMtfAccounts)));
}

// EN_MRG_ZRV: the posting-date balance of every client, whatever its sign (the 51-field
// screen of the firm Zembo: the balances with the margin accounts folded in).
void cmLedgerBalances(StagingRun& r)
{
    const bool margin = !r.calc.fields65() && r.session.companyLike(QStringLiteral("ZEMB"));
    r.insert(kEnMrgZrv, QStringLiteral("WDATE, EXCH, CODE, VALUE"),
             QStringLiteral("SELECT :D, 'CM', B.CODE, ROUND(SUM(B.BAL), 2) FROM %1 B WHERE B.WDATE = :D GROUP BY B.CODE")
                 .arg(r.t(margin ? "DRCRCODE_MARGIN" : "DRCRCODE")),
             StagingRun::Grouping::Sorted);
}

// EN_EARLY_ZRV: the early pay-in credit of the client whose code follows the account's
// leading "E" and "-" characters, where it is not 0.
void cmEarlyPayIn(StagingRun& r)
{
    r.insert(kEnEarlyZrv, QStringLiteral("WDATE, EXCH, CODE, VALUE"),
             QStringLiteral("SELECT :D, 'CM', E.CODE, ROUND(E.BAL, 2) FROM (SELECT LTRIM(L.PARTY_CD, 'E-') AS CODE,"
                            " SUM(L.EPI) AS BAL FROM %1 L WHERE L.EPI IS NOT NULL GROUP BY LTRIM(L.PARTY_CD, 'E-')) E"
                            " WHERE E.BAL <> 0")
                 .arg(QLatin1String(kCmLedgerWork)));
}

}  // namespace

void capitalMarketMoney(StagingRun& r)
{
    Session& s = r.session;
    cmDebitBalances(r);
    cmDayBills(r);
    cmLedgerPass(r);
    if (r.calc.fields65()) cmMtfBalances(r);
    cmLedgerBalances(r);
    const QString comFdr = s.gComLink.isEmpty() ? QString() : r.at("FDR", s.gComLink, s.gComDbUser);
    fillDeposits(r, kEnFdrZrv, "FDR", "CM", comFdr);
    fillDeposits(r, kEnBgZrv, "BG", "CM", comFdr);
    cmEarlyPayIn(r);
    r.dropWorkTable(kCmLedgerWork);
    r.dropWorkTable(kCmMtfAccounts);
}

}  // namespace tamvex::daily::staging
