// The first layout of the client ledger balance file (13 columns), with the firm variant of
// Pelko and Corvel.
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "weekly/fin_bank/LedgerBuilds.h"
#include "weekly/fin_bank/LedgerSql.h"

namespace tamvex::finbank {

QStringList firstLayoutCaptions()
{
    return {QStringLiteral("TRADING MEMBER PAN"),
            QStringLiteral("DATE"),
            QStringLiteral("UNIQUE CLIENT CODE"),
            QStringLiteral("CLIENT PAN"),
            QStringLiteral("CLIENT NAME"),
            QStringLiteral("SEGMENT INDICATOR"),
            QStringLiteral("FINANCIAL LEDGER BALANCE-A"),
            QStringLiteral("FINANCIAL LEDGER BALANCE (CLEAR)-B"),
            QStringLiteral("BANK GUARANTEE (BG)"),
            QStringLiteral("FIXED DEPOSIT RECEIPT (FDR)"),
            QStringLiteral("GOVERNMENT OF INDIA SECURITIES (GSEC)"),
            QStringLiteral("GILT FUNDS"),
            QStringLiteral("LAST SETTLEMENT DATE")};
}

LedgerFile showFirstLayout(Session& s, const FinBankRequest& r, const FinBankParameters& p, bool pelko)
{
    LedgerFile file;
    file.captions = firstLayoutCaptions();
    file.markAmounts(6, 11);
    if (!r.hasDays()) return file;
    const bool commodity = s.gDbMode == QLatin1String("COM");
    rebuildActiveClients(s, r, p);
    fillLastSettlementDays(s, r);
    const BalanceTables t = balanceTables(s, pelko && s.companyLike(QStringLiteral("PELK")), p);

    const QString part = QStringLiteral("SELECT X.CODE, X.WDATE, %1 AS BAL, %2 AS BAL1, 0 AS FDR, 0 AS BG FROM %3 X"
                                        " WHERE X.WDATE >= :F AND X.WDATE <= :T");
    const QString bal = QStringLiteral("NVL(X.BAL, 0)");
    const QString zero = QStringLiteral("0");
    QStringList parts = {part.arg(bal, zero, t.a), part.arg(zero, bal, t.b), part.arg(bal, zero, t.aPro), part.arg(zero, bal, t.bPro)};
    const QString master = s.table(QStringLiteral("PARTYMST"));
    const QString withMaster = QStringLiteral(" AND X.CODE IN (SELECT C.PAR_CODE FROM %1 C)").arg(master);
    if (!commodity) {
        parts << part.arg(bal, zero, s.table(QStringLiteral("E_CODE"))) + withMaster;
        // QZE: fixed deposits out of both balances, apart in FDR; the other collateral in BG.
        if (!pelko && s.companyLike(QStringLiteral("QZC")))
            parts << QStringLiteral("SELECT X.CODE, X.WDATE, %1 AS BAL, %1 AS BAL1, %2 AS FDR, %3 AS BG FROM %4 X"
                                    " WHERE X.WDATE >= :F AND X.WDATE <= :T")
                             .arg(QStringLiteral("CASE WHEN X.TYPE = 'FDR' THEN -NVL(X.BAL, 0) ELSE 0 END"),
                                  QStringLiteral("CASE WHEN X.TYPE = 'FDR' THEN NVL(X.BAL, 0) ELSE 0 END"),
                                  QStringLiteral("CASE WHEN X.TYPE = 'FDR' THEN 0 ELSE NVL(X.BAL, 0) END"),
                                  s.table(QStringLiteral("FDRBG"))) +
                         withMaster;
    }
    // A balance code without a client-master row stays, under its own code.
    const QString client = commodity ? QStringLiteral("NVL(F.SHORTCODE, P.PAR_CODE) AS UCC_CODE, P.ITAXNO, NULL AS MGNCODE,"
                                                      " LTRIM(RTRIM(P.PAR_NAME)) AS PAR_NAME FROM G JOIN %1 P ON P.PAR_CODE = G.CODE"
                                                      " JOIN %2 F ON F.PARTY_CD = P.PAR_CODE AND F.EXCHANGE = 'MCX'")
                                           .arg(master, s.table(QStringLiteral("PARTYMST_FIXES")))
                                     : QStringLiteral("NVL(P.SHORTNM, G.CODE) AS UCC_CODE, P.ITAXNO, P.MGNCODE,"
                                                      " LTRIM(RTRIM(P.PAR_NAME)) AS PAR_NAME FROM G LEFT JOIN %1 P ON P.PAR_CODE = G.CODE")
                                           .arg(master);
    const QString sql =
        QStringLiteral("WITH G AS (SELECT CODE, WDATE, ROUND(SUM(BAL), 2) AS BAL, ROUND(SUM(BAL1), 2) AS BAL1,"
                       " ROUND(SUM(FDR), 2) AS FDR, ROUND(SUM(BG), 2) AS BG FROM (%1) U GROUP BY CODE, WDATE),"
                       " V AS (SELECT G.CODE AS PAR_CODE, G.WDATE, G.BAL, G.BAL1, G.FDR, G.BG, %3 AS TRDATE, %2)"
                       " SELECT UCC_CODE, WDATE, ITAXNO, PAR_NAME, MGNCODE, BAL, BAL1, BG, FDR, TRDATE FROM V"
                       " WHERE ABS(BAL) + ABS(BAL1) <> 0 OR PAR_CODE IN (SELECT CODE FROM MAXTRDATE)"
                       " ORDER BY CASE WHEN ABS(BAL) + ABS(BAL1) <> 0 THEN 0 ELSE 1 END, UCC_CODE, WDATE, PAR_CODE")
            .arg(parts.join(QStringLiteral(" UNION ALL ")), client, lastSettlementOf(QStringLiteral("G.CODE"), QStringLiteral("G.WDATE")));
    Result rs = s.db().query(sql, {{QStringLiteral("F"), r.from}, {QStringLiteral("T"), r.to}});
    QStringList cells;
    while (rs.next()) {
        const Row& row = rs.row();
        cells.clear();
        cells << p.memberPan << dateCell(row.date(1)) << row.text(0) << panCell(row.text(2)) << row.text(3)
              << (row.isNull(4) ? QStringLiteral("NON MTF") : QStringLiteral("MTF")) << amountCell(row, 5) << amountCell(row, 6)
              << (pelko ? zero : amountCell(row, 7)) << (pelko ? zero : amountCell(row, 8)) << zero << zero << dateOrNa(row.date(9));
        file.add(cells);
    }
    return file;
}

}  // namespace tamvex::finbank
