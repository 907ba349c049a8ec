#include <QSet>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "weekly/clearing_member/ClearingMember.h"
#include "weekly/clearing_member/ClearingRun.h"
#include "weekly/clearing_member/ClearingTables.h"
#include "weekly/clearing_member/Staging.h"

namespace tamvex::clearing {

namespace {

// The period's holdings of DEMATLGR_FO ("M" and "B" rows of Sundry parties) per ledger account,
// party, scrip and segment, before the period in one row.
void buildHoldings(Session& s, const Period& period)
{
    createHoldings(s, QStringLiteral("SEC_HOLD_ZRV"),
                   QStringLiteral("D.CLIENTCD AS ACCT, D.CLIENTTO AS CODE, D.SCRIPCD AS SCRIPCD, D.SEGMENT AS SEGMENT,"
                                  " NVL(D.EXCHANGE_NEW, 'MCX') AS EXCHANGE_NEW"),
                   5, QString(), QStringLiteral("D.TRXTYPE IN ('M', 'B')"), period);
}

// SEC_ZARVO / SECVALUE_ZARVO for one day: the holdings per ledger account, party, scrip,
// segment and type, valued at the valuation date, then per party, segment, type, ISIN and
// the clearing member's demat account of the ledger account (SUBCLIENT_FO).
void insertHoldings(Session& s, bool valued, const QDate& day, const QDate& valuation)
{
    const QString type = valued ? QStringLiteral("NVL(SH.SHARE_TYPE, 'EQ')") : QStringLiteral("NVL(SH.SHARE_TYPENEW, NVL(SH.SHARE_TYPE, 'EQ'))");
    const QString account = QStringLiteral("CASE WHEN S.DPCODE IS NULL AND S.DPACNO IS NULL THEN NULL ELSE CONCAT(S.DPCODE, S.DPACNO) END");
    const QString rated = valued ? QStringLiteral(", G.RATE, G.VAR") : QString();
    s.db().exec(
        QStringLiteral("INSERT INTO %1 (WDATE, CODE, EXCH, SH_TYPE, VALUE, ACTYPE, ISINCODE, STOCK, ACNO%2)"
                       " SELECT :D, G.CODE, G.EXCH, G.SH_TYPE, ROUND(SUM(G.VALUE), 2), 'C', G.ISINCODE, ROUND(SUM(G.QTY), 4), %3%4"
                       " FROM (SELECT D.ACCT, D.CODE, %5 AS EXCH, %6 AS SH_TYPE, SH.ISINCODE, %7 AS RATE, %8 AS VAR,"
                       " SUM(D.QTY) AS QTY, SUM(D.QTY) * %7 * %8 / 100 AS VALUE"
                       " FROM SEC_HOLD_ZRV D JOIN %9 SH ON SH.SH_CODE = D.SCRIPCD")
                .arg(s.table(QLatin1String((valued ? kStkValEnZrv : kStkEnZrv).name)), valued ? QStringLiteral(", RATE, VAR") : QString(),
                     account, valued ? QStringLiteral(", ROUND(G.RATE, 2), ROUND(G.VAR, 2)") : QString(), collateralSegmentSql(), type,
                     QLatin1String(kCollateralRate), QLatin1String(kCollateralHaircut), s.table(QStringLiteral("SHAREMST"))) +
            QStringLiteral(" LEFT JOIN %1 R ON R.RATE_CODE = D.SCRIPCD AND R.RDATE = :V"
                           " LEFT JOIN %2 C ON C.CLG_SCRIPCD = D.SCRIPCD AND C.CDATE = :V WHERE D.DAY IS NULL OR D.DAY <= :D"
                           " GROUP BY D.ACCT, D.CODE, D.SCRIPCD, D.SEGMENT, D.EXCHANGE_NEW, SH.SHARE_TYPENEW, SH.SHARE_TYPE, SH.ISINCODE,"
                           " R.CLOS, C.CLG_RATE, R.RATE_VAR_NOELM, C.RATE_VAR_NOELM HAVING SUM(D.QTY) <> 0) G"
                           " LEFT JOIN %3 S ON S.CLIENTCD = G.ACCT GROUP BY G.CODE, G.EXCH, G.SH_TYPE, G.ISINCODE, %4%5")
                .arg(s.table(QStringLiteral("RATEFILE")), s.table(QStringLiteral("CLGRATE")), s.table(QStringLiteral("SUBCLIENT_FO")),
                     account, rated),
        {{QStringLiteral("D"), day}, {QStringLiteral("V"), valuation}});
}

// Each day's holdings replaced in one transaction.
void buildSecurities(Session& s, const Period& period, bool valued)
{
    ensureHoldingTable(s, valued);
    buildHoldings(s, period);
    const QString table = s.table(QLatin1String((valued ? kStkValEnZrv : kStkEnZrv).name));
    for (int i = 0; i < period.days(); ++i) {
        const QDate day = period.day(i);
        const QDate valuation = valuationDate(s, day);
        Transaction t(s.db());
        RowReplace(s, {QStringLiteral("Show"), runDateText(day)}).replaceDate(table, QStringLiteral("WDATE"), day);
        insertHoldings(s, valued, day, valuation);
        t.commit();
    }
    ddl::dropTempTable(s.db(), QStringLiteral("SEC_HOLD_ZRV"));
}

QString exchangeFilter(const QString& exchange)
{
    if (exchange == QLatin1String("MCX") || exchange == QLatin1String("NCDEX")) return QStringLiteral(" AND Z.EXCH NOT IN ('FO', 'CD')");
    if (exchange == QLatin1String("BCOM")) return QStringLiteral(" AND Z.EXCH = 'BCOM'");
    return QStringLiteral(" AND Z.EXCH IN ('FO', 'CD', 'NCOM')");
}

// The PANs that more than one party carries among the parties staged on the day.
QSet<QString> sharedPans(Session& s, const QDate& day)
{
    QSet<QString> pans;
    Result r = s.db().query(QStringLiteral("SELECT ITAXNO FROM %1 WHERE ITAXNO IS NOT NULL AND PAR_CODE IN (SELECT CODE FROM %2 WHERE WDATE = :D)"
                                           " GROUP BY ITAXNO HAVING COUNT(*) > 1")
                                .arg(s.table(QStringLiteral("PARTYMST")), s.table(QLatin1String(kStkEnZrv.name))),
                            {{QStringLiteral("D"), day}});
    while (r.next()) pans.insert(r.row().text(0));
    return pans;
}

}  // namespace

QStringList securitiesCaptions(bool nse, bool valued)
{
    const bool cp = nse || valued;
    QStringList c{QStringLiteral("Clearing Member ID (Assigned by CC)"),
                  QStringLiteral("Clearing Member PAN"),
                  QStringLiteral("Holding Date"),
                  QStringLiteral("Clearing Member's Demat Account No"),
                  QStringLiteral("Clearing Member Account Type"),
                  cp ? QStringLiteral("Trading member/Custodian Participant name") : QStringLiteral("Trading member name"),
                  cp ? QStringLiteral("Trading member/Custodian Participant PAN") : QStringLiteral("Trading member PAN"),
                  QStringLiteral("Client UCC"),
                  QStringLiteral("Client PAN"),
                  QStringLiteral("ISIN"),
                  QStringLiteral("Security Type"),
                  QStringLiteral("Total Quantity"),
                  QStringLiteral("Action")};
    if (valued) c << QStringLiteral("Rate") << QStringLiteral("Var") << QStringLiteral("Value");
    return c;
}

LedgerFile showSecurities(Session& s, const FinBankRequest& r, const FinBankParameters& parameters, bool valued)
{
    LedgerFile file;
    file.captions = securitiesCaptions(r.exchange == QLatin1String("NSE"), valued);
    if (r.fromText.isEmpty() || r.toText.isEmpty()) return file;
    const Period period{r.from, r.to};
    QString cmId = stationClearingMemberId(s);
    buildSecurities(s, period, valued);
    if (period.days() == 0) return file;
    if (s.companyLike(QStringLiteral("ZAR"))) cmId = setting(s, kZarvoClearingMemberId);

    Binds binds{{QStringLiteral("F"), r.from}, {QStringLiteral("T"), r.to}};
    QString where = QStringLiteral(" AND ") + listedPartySql() + exchangeFilter(r.exchange);
    if (!r.client.isEmpty()) {
        where += QStringLiteral(" AND NVL(P.SHORTNM, P.PAR_CODE) = :C");
        binds.push_back({QStringLiteral("C"), r.client});
    }
    if (valued && s.companyLike(QStringLiteral("JAXM"))) where += QStringLiteral(" AND P.CPCODE IS NOT NULL");
    const QString rated = valued ? QStringLiteral(", Z.RATE, Z.VAR") : QString();
    Result rows = s.db().query(
        QStringLiteral("SELECT Z.WDATE, Z.ACNO, P.PAR_NAME, P.ITAXNO, P.SHORTNM, Z.ISINCODE, Z.SH_TYPE, SUM(Z.STOCK)%1%2"
                       " FROM %3 Z JOIN %4 P ON P.PAR_CODE = Z.CODE WHERE Z.WDATE BETWEEN :F AND :T AND P.SHORTNM IS NOT NULL%5"
                       " GROUP BY NVL(P.SHORTNM, P.PAR_CODE), P.PAR_CODE, P.PAR_NAME, P.ITAXNO, Z.WDATE, Z.ISINCODE, Z.ACNO, Z.SH_TYPE,"
                       " P.SHORTNM%1 HAVING SUM(Z.STOCK) <> 0 ORDER BY Z.WDATE, P.PAR_CODE, Z.ISINCODE, Z.ACNO, Z.SH_TYPE%1")
            .arg(rated, valued ? QStringLiteral(", SUM(Z.VALUE)") : QString(),
                 s.table(QLatin1String((valued ? kStkValEnZrv : kStkEnZrv).name)), s.table(QStringLiteral("PARTYMST")), where),
        binds);
    const QSet<QString> shared = valued ? QSet<QString>() : sharedPans(s, r.from);
    while (rows.next()) {
        const Row& v = rows.row();
        const QString pan = v.text(3);
        QStringList cells{cmId, parameters.memberPan, finbank::dateCell(v.date(0)), v.text(1), QStringLiteral("CM COLL"), v.text(2),
                          finbank::panCell(pan), !pan.isEmpty() && shared.contains(pan) ? v.text(4) : QStringLiteral("NA"),
                          QStringLiteral("NA"), v.text(5), v.text(6), v.text(7), QStringLiteral("A")};
        if (valued) cells << v.text(8) << v.text(9) << v.text(10);
        file.add(cells);
    }
    return file;
}

}  // namespace tamvex::clearing
