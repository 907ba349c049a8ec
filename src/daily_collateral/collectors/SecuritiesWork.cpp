#include "daily_collateral/collectors/SecuritiesWork.h"

#include "daily_collateral/collectors/StagingRun.h"
#include "platform/db/Dialect.h"

namespace tamvex::daily::staging {

void buildHoldings(StagingRun& r, const HoldingsSource& s)
{
    const QString account = s.qzeCode ? QStringLiteral("NVL(D.QZE_CODE, D.CLIENTCD)") : QStringLiteral("D.CLIENTCD");
    r.workTable(kHoldings,
                QStringLiteral("TRXTYPE VARCHAR2(2), CLIENTCD VARCHAR2(25), ACCT VARCHAR2(25), CLIENTTO VARCHAR2(25),"
                               " TRADING_CODE VARCHAR2(25), SCRIPCD VARCHAR2(25), QTY NUMBER, QTY_STRICT NUMBER"),
                QStringLiteral("SELECT D.TRXTYPE, D.CLIENTCD, %1, D.CLIENTTO, D.TRADING_CODE, D.SCRIPCD,"
                               " SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)), SUM(D.DEBIT - D.CREDIT)"
                               " FROM %2 D%3 WHERE D.DDATE <= :D AND (%4)"
                               " GROUP BY D.TRXTYPE, D.CLIENTCD, %1, D.CLIENTTO, D.TRADING_CODE, D.SCRIPCD")
                    .arg(account, s.ledger, dialect::fullScan(r.db.engine()), s.rows));
}

void buildPrices(StagingRun& r, const PriceSource& s)
{
    const QString pct2 = s.percentage2.isEmpty() ? QStringLiteral("NULL") : s.percentage2;
    r.workTable(kPrices,
                QStringLiteral("SCRIPCD VARCHAR2(25), PRICE NUMBER, PCT NUMBER, PCT2 NUMBER, SH_NAME VARCHAR2(200),"
                               " ISIN VARCHAR2(25), SHARE_TYPE VARCHAR2(25)"),
                QStringLiteral("SELECT S.SH_CODE, %1, NVL(%2, 0), %3, S.SH_NAME, S.ISINCODE, S.SHARE_TYPE FROM %4 S%5")
                    .arg(valuation::price(s.rates), s.percentage, pct2, s.shareMst,
                         valuation::rateJoins(s.rates, QStringLiteral("S.SH_CODE"))),
                QStringLiteral("SCRIPCD"));
    const auto twice = r.db.first(
        QStringLiteral("SELECT SCRIPCD FROM %1 GROUP BY SCRIPCD HAVING COUNT(*) > 1 LIMIT 1").arg(QLatin1String(kPrices)));
    if (twice)
        throw DbError(QStringLiteral("The scrip %1 has two rates for %2 (RATEFILE or CLGRATE), or two rows in SHAREMST;"
                                     " keep one")
                          .arg(twice->text(0), r.rateDate().toString(QStringLiteral("dd-MM-yyyy"))));
}

void buildTradingCodes(StagingRun& r, const QString& partyMst)
{
    r.workTable(kTradingCodes, QStringLiteral("TCODE VARCHAR2(25), PAR_CODE VARCHAR2(25), GROUPCODE VARCHAR2(50)"),
                QStringLiteral("SELECT NVL(M.SHORTNM, M.PAR_CODE), M.PAR_CODE, M.GROUPCODE FROM %1 M"
                               " WHERE NVL(M.SHORTNM, M.PAR_CODE) IS NOT NULL")
                    .arg(partyMst),
                QStringLiteral("TCODE"));
}

QString valuedHoldings(const QString& holdings, const QString& partyMst, const QString& group)
{
    return QStringLiteral(" FROM (%1) H JOIN %2 M ON M.PAR_CODE = H.CODE AND M.GROUPCODE LIKE '%3'"
                          " JOIN %4 P ON P.SCRIPCD = H.SCRIPCD WHERE H.QTY * P.PRICE <> 0")
        .arg(holdings, partyMst, group, QLatin1String(kPrices));
}

}  // namespace tamvex::daily::staging
