#include "daily_collateral/collectors/StagingParts.h"

#include "core/schema/OwnTable.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/collectors/StagingRun.h"
#include "daily_collateral/collectors/StagingTables.h"
#include "daily_collateral/tables/BrokerTables.h"

namespace tamvex::daily::staging {

const char* const kDerivativeBills = "'FDLY', 'OPTD', 'OPEX', 'FEXP'";
const char* const kCurrencyBills = "'DLYM', 'DLYE', 'FDLY', 'OPTD', 'OPEX', 'FEXP', 'OPTE'";
const char* const kCommodityBills = "'DLYM', 'DLYE', 'FDLY', 'OPTD', 'OPTE', 'FEXP'";

QString ledgerAmount(const QString& alias) { return QStringLiteral("NVL(%1.CREDIT, 0) - NVL(%1.DEBIT, 0)").arg(alias); }

QString debitBalances(const QString& balanceTable, const char* exch)
{
    return QStringLiteral("SELECT B.CODE AS CODE, '%2' AS EXCH, SUM(B.BAL) AS VALUE FROM %1 B WHERE B.WDATE = :D"
                          " GROUP BY B.CODE HAVING SUM(B.BAL) < 0")
        .arg(balanceTable, QLatin1String(exch));
}

namespace {

// CODE, SEGMENT, AMT of one register; with `days` also DAY, per date of that table.
QString partsNetDeposits(const QString& registerTable, const char* days = nullptr)
{
    if (days)
        return QStringLiteral("SELECT K.DAY AS DAY, TRIM(SUBSTR(F.HEAD, 2)) AS CODE, F.SEGMENT AS SEGMENT,"
                              " SUM(CASE WHEN F.TYPE = 'RELEASE' THEN 0 - F.FDRAMT ELSE F.FDRAMT END) AS AMT"
                              " FROM %1 F JOIN %2 K ON F.ENTRYDATE <= K.DAY AND F.MATUREDATE >= K.DAY WHERE F.ENTRY_TYPE = :ET"
                              " GROUP BY K.DAY, TRIM(SUBSTR(F.HEAD, 2)), F.SEGMENT"
                              " HAVING SUM(CASE WHEN F.TYPE = 'RELEASE' THEN 0 - F.FDRAMT ELSE F.FDRAMT END) > 0")
            .arg(registerTable, QLatin1String(days));
    return QStringLiteral("SELECT TRIM(SUBSTR(F.HEAD, 2)) AS CODE, F.SEGMENT AS SEGMENT,"
                          " SUM(CASE WHEN F.TYPE = 'RELEASE' THEN 0 - F.FDRAMT ELSE F.FDRAMT END) AS AMT"
                          " FROM %1 F WHERE F.ENTRY_TYPE = :ET AND F.ENTRYDATE <= :D AND F.MATUREDATE >= :D"
                          " GROUP BY TRIM(SUBSTR(F.HEAD, 2)), F.SEGMENT"
                          " HAVING SUM(CASE WHEN F.TYPE = 'RELEASE' THEN 0 - F.FDRAMT ELSE F.FDRAMT END) > 0")
        .arg(registerTable);
}

}  // namespace

void fillDeposits(StagingRun& r, const OwnTable& target, const char* entryType, const char* cashMarket,
                  const QString& otherRegister, const char* days)
{
    r.bind(QStringLiteral("ET"), QString::fromLatin1(entryType));
    const QString day = days ? QStringLiteral("N.DAY") : QStringLiteral(":D");
    QString select = QStringLiteral("SELECT %3, N.CODE, CASE N.SEGMENT WHEN 'NFO' THEN 'FO' WHEN 'NSE-SX' THEN 'CD'"
                                    " WHEN 'NSE' THEN '%2' WHEN 'BSE' THEN '%2' ELSE 'FO' END, ROUND(N.AMT, 2) FROM (%1) N")
                         .arg(partsNetDeposits(r.t("FDR"), days), QLatin1String(cashMarket), day);
    if (!otherRegister.isEmpty())
        select += QStringLiteral(" UNION ALL SELECT %2, N.CODE, N.SEGMENT, ROUND(N.AMT, 2) FROM (%1) N").arg(partsNetDeposits(otherRegister, days), day);
    r.insert(target, QStringLiteral("WDATE, CODE, EXCH, VALUE"), select);
}

void fillAllocation(StagingRun& r, const QStringList& segments, BankSegment bank, bool bankForMarginClients)
{
    const QString mrg = r.t("ALLOCATION_MRG"), mrg1 = r.t("ALLOCATION_MRG_1"), mrg2 = r.t("ALLOCATION_MRG_2");
    QStringList parts;
    for (const QString& s : segments)
        parts << QStringLiteral("SELECT A.CLIENTCD AS CODE, '%1' AS EXCH, NVL(A.%1_A - NVL(A.%1_FD_A, 0) - NVL(A.%1_BG_A, 0), 0) AS CASH,"
                                " NVL(A.%1_FD_A, 0) AS FD, NVL(A.%1_BG_A, 0) AS BG, NVL(A.%1_A, 0) AS CLEAR, 0 AS BANK"
                                " FROM %2 A WHERE A.WDATE = :D")
                     .arg(s, mrg2);

    // The client's requirements of the date, each summed, and A.
    QStringList sums, greatest;
    for (const QString& s : collateralSegments()) {
        const QString c = requirementColumn(s);
        sums << QStringLiteral("SUM(NVL(G.%1, 0)) AS %1").arg(c);
        greatest << QStringLiteral("NVL(G.%1, 0)").arg(c);
    }
    const QString requirements = QStringLiteral("SELECT G.CLIENTCD, %1, SUM(GREATEST(%2)) AS A FROM %3 G WHERE G.WDATE = :D"
                                                " GROUP BY G.CLIENTCD")
                                     .arg(sums.join(QStringLiteral(", ")), greatest.join(QStringLiteral(", ")), mrg);
    QString choice = QStringLiteral("CASE");
    const QStringList order = bank == BankSegment::AllSegments ? collateralSegments().mid(0, 8)
                                                               : QStringList{"MCX", "NCDEX", "ICEX"};
    for (const QString& s : order)
        choice += QStringLiteral(" WHEN NVL(Q.A, 0) = NVL(Q.%1, 0) THEN '%2'").arg(requirementColumn(s), s);
    choice += bank == BankSegment::AllSegments ? QStringLiteral(" ELSE 'SLB' END") : QStringLiteral(" ELSE 'MCX' END");

    QString clients = QStringLiteral("SELECT DISTINCT B1.CLIENTCD FROM %1 B1 WHERE B1.WDATE = :D").arg(mrg1);
    if (bankForMarginClients) clients += QStringLiteral(" UNION SELECT G1.CLIENTCD FROM %1 G1 WHERE G1.WDATE = :D").arg(mrg);
    parts << QStringLiteral("SELECT K.CLIENTCD AS CODE, %1 AS EXCH, 0 AS CASH, 0 AS FD, 0 AS BG, 0 AS CLEAR, B.BANK_A AS BANK"
                            " FROM (%2) K"
                            " LEFT JOIN (SELECT B2.CLIENTCD, SUM(B2.BANK_A) AS BANK_A FROM %3 B2 WHERE B2.WDATE = :D"
                            " GROUP BY B2.CLIENTCD) B ON B.CLIENTCD = K.CLIENTCD"
                            " LEFT JOIN (%4) Q ON Q.CLIENTCD = K.CLIENTCD")
                 .arg(choice, clients, mrg1, requirements);

    r.insert(kEnAlloZrv, QStringLiteral("WDATE, CODE, EXCH, CASH, FD, BG, CLEAR, BANK"),
             QStringLiteral("SELECT :D, U.CODE, U.EXCH, ROUND(SUM(U.CASH), 2), ROUND(SUM(U.FD), 2), ROUND(SUM(U.BG), 2),"
                            " ROUND(SUM(U.CLEAR), 2), ROUND(SUM(U.BANK), 2) FROM (%1) U GROUP BY U.CODE, U.EXCH")
                 .arg(parts.join(QStringLiteral(" UNION ALL "))),
             StagingRun::Grouping::Sorted);
}

QString pricedPool(StagingRun& r, const QString& ledger, const QString& calendar, const valuation::RateRows& rates,
                   bool notProprietary)
{
    QString filters = QStringLiteral("NVL(D.EXPFLAG, 'A') <> '1' AND D.SETTNO NOT LIKE 'SR%' AND NVL(D.MKTTO, '*') <> 'CC'"
                                     " AND NVL(D.FLAG, '*') <> 'CC' AND D.SCROLLNO IS NOT NULL");
    if (notProprietary) filters += QStringLiteral(" AND NVL(D.ACTYPE, '*') <> 'P'");
    struct PoolSet {
        const char* kind;
        const char* client;
        bool pendingPayout;  // pay-out after the date, moved on or before it; else the opposite
        const char* stock;   // the sign of the absolute stock
        const char* kept;    // the sum that must not be 0
    };
    const PoolSet sets[] = {{"B", "CLIENTTO", true, "D.DEBIT - D.CREDIT", "D.DEBIT - D.CREDIT"},
                            {"C", "CLIENTCD", true, "D.CREDIT - D.DEBIT", "D.CREDIT - D.DEBIT"},
                            {"B", "CLIENTTO", false, "D.CREDIT - D.DEBIT", "D.DEBIT - D.CREDIT"},
                            {"C", "CLIENTCD", false, "D.DEBIT - D.CREDIT", "D.CREDIT - D.DEBIT"}};
    QStringList parts;
    for (const PoolSet& p : sets)
        parts << QStringLiteral("SELECT D.%2 AS CODE, D.SCRIPCD AS SCRIPCD, SUM(ABS(%4)) AS STOCK FROM %1 D"
                                " JOIN %6 T ON T.SETTNO = D.SETTNO WHERE D.TRXTYPE = '%3' AND %7 AND %8"
                                " GROUP BY D.%2, D.SCRIPCD HAVING SUM(%5) <> 0")
                     .arg(ledger, QLatin1String(p.client), QLatin1String(p.kind), QLatin1String(p.stock), QLatin1String(p.kept),
                          calendar,
                          p.pendingPayout ? QStringLiteral("T.PAYOUTDATE > :D AND D.DDATE <= :D")
                                          : QStringLiteral("T.PAYOUTDATE <= :D AND D.DDATE > :D"),
                          filters);
    return QStringLiteral("SELECT U.CODE AS CODE, U.SCRIPCD AS SCRIPCD, SUM(%1) AS VALUE FROM (%2) U%3 GROUP BY U.CODE, U.SCRIPCD")
        .arg(valuation::holdingValue(QStringLiteral("U.STOCK"), valuation::priceOrNull(rates), r.calc.valuePctExpr(rates.r, rates.c)),
             parts.join(QStringLiteral(" UNION ALL ")), valuation::rateJoins(rates, QStringLiteral("U.SCRIPCD")));
}

QString warehouseReceipts(const QString& pledges, const QString& rates, bool perUcc)
{
    const QString ucc = perUcc ? QStringLiteral(", S.UCC") : QString();
    const QString uccOut = perUcc ? QStringLiteral(", Q.UCC AS UCC") : QString();
    const QString uccGroup = perUcc ? QStringLiteral(", Q.UCC") : QString();
    return QStringLiteral("SELECT Q.CLIENTCODE AS CODE, Q.EXCHANGE AS EXCH%3, SUM(Q.QTY * R.RATE * (100 - R.RATE_VAR) / 100.0) AS VALUE"
                          " FROM (SELECT S.CLIENTCODE, S.SYMBOL, S.EXCHANGE%4, SUM(S.QTY) AS QTY FROM %1 S WHERE S.TRD_DATE <= :D"
                          " GROUP BY S.CLIENTCODE, S.SYMBOL, S.EXCHANGE%4) Q"
                          " JOIN %2 R ON R.SYMBOL = Q.SYMBOL AND R.EXCHANGE = Q.EXCHANGE AND R.WDATE = :RDATE"
                          " GROUP BY Q.CLIENTCODE, Q.EXCHANGE%5")
        .arg(pledges, rates, uccOut, ucc, uccGroup);
}

QString repledgeAccounts(StagingRun& r, const QStringList& segments)
{
    QStringList parts;
    for (const QString& s : segments)
        for (const char* depository : {"NSDL", "CDSL"})
            parts << QStringLiteral("SELECT '%1' AS EXCH, RA.%2_%3 AS ACCT FROM %4 RA")
                         .arg(s, repledgePrefix(s), QLatin1String(depository), r.t("REPLEDGE_ACCOUNT"));
    return QStringLiteral("SELECT DISTINCT X.EXCH, X.ACCT FROM (%1) X WHERE X.ACCT IS NOT NULL").arg(parts.join(QStringLiteral(" UNION ALL ")));
}

}  // namespace tamvex::daily::staging
