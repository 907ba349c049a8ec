#include "demo/firms/DemoZarvoStock.h"

#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/OwnTable.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addZarvoStockDemoRows(Db& db, const QString& owner, const QDate& lastDay)
{
    const auto t = [&](const char* name) { return qualified(owner, QLatin1String(name)); };
    qint64 n = 0;
    // A release names the pledge it returns (INSTR_ID), so the two meet under one scroll number.
    n += db.exec(QStringLiteral("UPDATE %1 SET INSTR_ID = (SELECT MIN(P.SCROLLNO) FROM %1 P WHERE P.CLIENTTO = %1.CLIENTTO"
                                " AND P.SCRIPCD = %1.SCRIPCD AND P.TRXTYPE = %1.TRXTYPE AND P.DEBIT = %1.CREDIT AND P.DDATE <= %1.DDATE)"
                                " WHERE TRXTYPE = 'M' AND CREDIT > 0 AND INSTR_ID IS NULL")
                     .arg(t("DEMATLGR_FO")));
    // NSDL for the clients whose code ends in an even digit.
    n += db.exec(QStringLiteral("UPDATE %1 SET TRX_FLAG = 'N' WHERE TRXTYPE = 'M' AND TRX_FLAG IS NULL"
                                " AND SUBSTR(CLIENTTO, LENGTH(CLIENTTO), 1) IN ('0', '2', '4', '6', '8')")
                     .arg(t("DEMATLGR_FO")));
    // Half of every fifth standing pledge re-pledged to the NSE clearing corporation, naming the
    // pledge by its scroll number.
    n += db.exec(QStringLiteral(
                     "INSERT INTO %1 (SCROLLNO, DDATE, SCROLLDATE, CLIENTCD, CLIENTTO, SCRIPCD, ISINCODE, DEBIT, CREDIT, TRXTYPE,"
                     " CLIENTDP, SEGMENT, EXCHANGE_NEW, TRADING_CODE, TM_ID, TRX_FLAG, PURPOSE)"
                     " SELECT CONCAT('RPLG', SUBSTR(M.SCROLLNO, 5)), M.DDATE, M.DDATE,"
                     " CASE WHEN M.TRX_FLAG = 'N' THEN 'NCLNSDL' ELSE 'NCLCDSL' END, M.CLIENTTO, M.SCRIPCD, M.ISINCODE,"
                     " ROUND(M.DEBIT / 2, 0), 0, 'R', CASE WHEN M.TRX_FLAG = 'N' THEN 'IN300126' ELSE '12010900' END, M.SEGMENT,"
                     " M.EXCHANGE_NEW, M.TRADING_CODE, M.TM_ID, M.TRX_FLAG, M.SCROLLNO FROM %1 M"
                     " WHERE M.TRXTYPE = 'M' AND M.DEBIT >= 2 AND M.SCROLLNO LIKE 'MPLG%' AND SUBSTR(M.SCROLLNO, LENGTH(M.SCROLLNO), 1) = '5'")
                     .arg(t("DEMATLGR_FO")));
    // The approved list: every scrip pledged, cash for the first half of the ISINs, for FO.
    ensureTable(db, owner, daily::kStockApproved);
    n += db.exec(QStringLiteral("INSERT INTO %1 (SEGMENT, ISIN, FLAG, APPROVED, FROM_DATE, TO_DATE, SCRIPCD)"
                                " SELECT 'FO', X.ISINCODE, CASE WHEN MOD(X.RN, 2) = 0 THEN 'CASH' ELSE 'NONCASH' END, 'Y', :F, :T, X.SCRIPCD"
                                " FROM (SELECT ISINCODE, MIN(SCRIPCD) AS SCRIPCD, ROW_NUMBER() OVER (ORDER BY ISINCODE) AS RN FROM %2"
                                " WHERE ISINCODE IS NOT NULL GROUP BY ISINCODE) X WHERE MOD(X.RN, 5) <> 0"
                                " AND NOT EXISTS (SELECT 1 FROM %1 A WHERE A.SEGMENT = 'FO' AND A.ISIN = X.ISINCODE)")
                     .arg(t("STOCKAPPROVED"), t("DEMATLGR_FO")),
                 {{"F", lastDay.addYears(-2)}, {"T", lastDay.addYears(1)}});
    // The CDSL holding file of the last day: the ledger's CDSL re-pledges, one ISIN short by 1.
    n += db.exec(QStringLiteral("INSERT INTO %1 (HOLDINGDATE, ISINCODE, SCRIPCD, REPLEDGE)"
                                " SELECT :D, ISINCODE, SCRIPCD, SUM(DEBIT - CREDIT) - CASE WHEN ISINCODE = (SELECT MIN(ISINCODE) FROM %2"
                                " WHERE TRXTYPE = 'R' AND CLIENTDP LIKE '120%') THEN 1 ELSE 0 END FROM %2"
                                " WHERE TRXTYPE = 'R' AND CLIENTDP LIKE '120%' GROUP BY ISINCODE, SCRIPCD")
                     .arg(t("CDSL_HOLDINGMST"), t("DEMATLGR_FO")),
                 {{"D", lastDay}});
    // The clearing corporation's allocation of the last day for the trading members and the
    // custodial participants, by their short names.
    // Three pledging clients are the commodity side's custodial participants.
    n += db.exec(QStringLiteral("INSERT INTO COMM.COCUST_CODE (CLIENTID, UCCODE, EXCHANGE) SELECT P.PAR_CODE, CONCAT('CP', P.PAR_CODE), 'MCX'"
                                " FROM %1 P WHERE P.SHORTNM IS NOT NULL AND P.PAR_CODE IN (SELECT CLIENTTO FROM %2 WHERE TRXTYPE = 'M')"
                                " AND NOT EXISTS (SELECT 1 FROM COMM.COCUST_CODE C WHERE C.CLIENTID = P.PAR_CODE)"
                                " ORDER BY P.PAR_CODE LIMIT 3")
                     .arg(t("PARTYMST"), t("DEMATLGR_FO")));
    ensureTable(db, owner, kEnStockRplg);
    // On the latest day of the table, which the allocation screen opens with.
    const QDate latest = db.scalar(QStringLiteral("SELECT MAX(WDATE) FROM %1").arg(t("EN_STOCKRPLG"))).toDate();
    const QDate allocDay = latest.isValid() && latest > lastDay ? latest : lastDay;
    n += db.exec(QStringLiteral("INSERT INTO %1 (WDATE, SEGMENT, CLIENT, TM, CASH_ALLO, CASH_VALUE, TOT_COLL, BATCHNO)"
                                " SELECT :D, S.SEG, P.PAR_CODE, P.SHORTNM, CASE WHEN S.SEG = 'MCX' THEN NULL ELSE 100000 END, 0,"
                                " CASE WHEN S.SEG = 'MCX' THEN 50000 ELSE NULL END, 1 FROM %2 P"
                                " JOIN (SELECT 'NFO' AS SEG UNION ALL SELECT 'NSE-SX' UNION ALL SELECT 'MCX') S ON 1 = 1"
                                " WHERE P.SHORTNM IS NOT NULL AND P.PAR_CODE IN (SELECT CLIENTID FROM %3 UNION SELECT CLIENTID FROM %4"
                                " UNION SELECT CLIENTID FROM COMM.COCUST_CODE)")
                     .arg(t("EN_STOCKRPLG"), t("PARTYMST"), t("TMMASTER"), t("CUST_CODE")),
                 {{"D", allocDay}});
    return n;
}

}  // namespace tamvex
