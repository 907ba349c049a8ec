#include "demo/gains/DemoCapitalGain.h"

#include "demo/DemoSecurities.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addCapitalGainDemoRows(Db& db, const QString& owner)
{
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    qint64 rows = 0;
    // Of every third funded client, half of each funded purchase sold in the last NN
    // settlement of the trades, on its first day, at that day's closing rate (else 5% above
    // the purchase); the trade book gets the same rows.
    const QString sales = QStringLiteral(
        "SELECT T.TRN_CLIENTCD, T.TRN_SCRIP, T.TRN_SYMBOL, L.PERIODFROM AS TDATE, L.SETTNO, -CEIL(T.TRN_QTY * 1.0 / 2) AS QTY,"
        " ROUND(COALESCE(R.CLOS, T.TRN_MKTRATE * 1.05), 2) AS RATE"
        " FROM %1 T"
        " JOIN (SELECT F.SETTNO, F.PERIODFROM FROM %2 F WHERE F.SETTNO LIKE 'NN%'"
        " AND F.PERIODFROM = (SELECT MAX(TRN_DATE) FROM %1 WHERE TRN_SETTNO LIKE 'NN%')) L ON T.TRN_DATE < L.PERIODFROM"
        " LEFT JOIN (SELECT RATE_CODE, RDATE, MAX(CLOS) AS CLOS FROM %3 GROUP BY RATE_CODE, RDATE) R"
        " ON R.RATE_CODE = T.TRN_SCRIP AND R.RDATE = L.PERIODFROM"
        " WHERE T.FUND_FLAG = 'Y' AND T.TRN_QTY > 1 AND T.TRN_CLIENTCD LIKE 'C%'"
        " AND MOD(TO_NUMBER(SUBSTR(T.TRN_CLIENTCD, 2)), 3) = 0"
        // the FIFO screen's own demo clients keep their trades as they are
        " AND T.TRN_CLIENTCD NOT IN (SELECT TRN_CLIENTCD FROM %1 WHERE TRN_SLNO >= 900000)")
                              .arg(t("TRNMAST_SUMM"), t("SETTFILE"), t("RATEFILE"));
    // Purchases and sales of the last day are no candidates, so the second book gets the same rows.
    for (const char* book : {"TRNMAST_SUMM", "TRNMAST"})
        rows += db.exec(QStringLiteral("INSERT INTO %1 (TRN_CLIENTCD, TRN_SCRIP, TRN_SYMBOL, TRN_DATE, TRN_SETTNO, TRN_DELVSETTNO,"
                                       " TRN_QTY, TRN_MKTRATE, TRN_NETRATE, TRN_BROKTYPE, FUND_FLAG, TRN_BROK)"
                                       " SELECT TRN_CLIENTCD, TRN_SCRIP, TRN_SYMBOL, TDATE, SETTNO, SETTNO, QTY, RATE, RATE, 'DL', 'Y', 0"
                                       " FROM (%2) X")
                            .arg(t(book), sales));
    // Their settlement obligations, as the other sales have them: the client owes the shares
    // (the sales of the trade step have theirs already).
    rows += addDemoMovePairs(db, owner, {},
                             QStringLiteral("SELECT T.TRN_DATE AS DDATE, T.TRN_CLIENTCD AS CLIENT, T.TRN_SCRIP AS SCRIP, S.ISINCODE,"
                                            " ABS(T.TRN_QTY) AS QTY, T.TRN_SETTNO AS SETTNO, NULL AS EARLY"
                                            " FROM %1 T JOIN %2 S ON S.SH_CODE = T.TRN_SCRIP WHERE T.FUND_FLAG = 'Y' AND T.TRN_QTY < 0"
                                            " AND NOT EXISTS (SELECT 1 FROM %3 D WHERE D.CLIENTCD = T.TRN_CLIENTCD"
                                            " AND D.SETTNO = T.TRN_SETTNO AND D.SCRIPCD = T.TRN_SCRIP AND D.DDATE = T.TRN_DATE"
                                            " AND D.TRXTYPE = 'C')")
                                 .arg(t("TRNMAST_SUMM"), t("SHAREMST"), t("DEMATLGR")),
                             {}, {{}, QStringLiteral("C"), true}, {QStringLiteral("NSECC"), QStringLiteral("P"), false});
    // The brokerage of the bills of the clients with funded trades (0.3% of the bill).
    rows += db.exec(QStringLiteral("UPDATE %1 SET DBROK = ROUND(ABS(BALANCE) * 0.003, 2) WHERE DBROK IS NULL"
                                   " AND CLIENTCD IN (SELECT TRN_CLIENTCD FROM %2 WHERE FUND_FLAG = 'Y')")
                        .arg(t("DELV100"), t("TRNMAST_SUMM")));
    return rows;
}

}  // namespace tamvex
