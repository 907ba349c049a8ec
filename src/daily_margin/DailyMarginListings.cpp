#include "daily_margin/DailyMarginListings.h"

namespace tamvex::dmargin {

Listing BAL_SHOW(const QDate& runDate, bool balances)
{
    const Binds day{{QStringLiteral("D"), runDate}};
    if (balances)
        return {QStringLiteral("SELECT WDATE, CLIENTCD, NSEBAL, CASH, EPI, PLG, COMM_PLG, CUSA, POOL, PEAK, DELV, UNREL_STK, T1, T2,"
                               " TOTAL, BRV, UNREL_BRV, TOTAL_PEAK, DELV_T1 FROM SYSADM.MARGIN_BAL WHERE WDATE = :D ORDER BY CLIENTCD"),
                day};
    return {QStringLiteral(
                "SELECT M.WDATE, M.EXCH, M.CLIENTCD, M.ACTUALCODE, P.BRANCHIND, M.INIT, M.PEAK, M.T1_MTM, M.T1_DELV, M.T2_MTM,"
                " M.T2_OTH, M.TOTAL, M.DEPOSIT, M.TOT_DEP, M.REM_DEP, M.PEAK_DEPOSIT, M.TOT_PEAK, M.REM_PEAK, M.POOL, M.COMM_PLG,"
                " M.SHORT_MARGIN, M.SHORT_FINAL, M.DEPOSIT_FINAL, M.SHORT_PEAK, M.SPANMARGIN, M.MTMLOSS, M.MTMVALUE, M.DELVMGN,"
                " M.TOTALMGN, M.VAR_ELM FROM SYSADM.MARGIN_DEPOSIT M JOIN SYSADM.PARTYMST P ON P.PAR_CODE = M.CLIENTCD"
                " WHERE M.WDATE = :D ORDER BY M.CLIENTCD, CASE M.EXCH WHEN 'NSE' THEN 'A' WHEN 'NFO' THEN 'B' WHEN 'NSE-SX' THEN 'B1'"
                " WHEN 'MCX' THEN 'B2' WHEN 'NCDEX' THEN 'B3' WHEN 'NCOM' THEN 'B4' WHEN 'BCOM' THEN 'B5' WHEN 'ICEX' THEN 'B6'"
                " ELSE M.EXCH END, M.ACTUALCODE"),
            day};
}

Listing SHOW_SRT(const QDate& runDate)
{
    return {QStringLiteral(
                "SELECT EXCH, CLIENTCD, CASE WHEN SUM(DEPOSIT_FINAL - TOTALMGN) < 0 THEN SUM(DEPOSIT_FINAL - TOTALMGN) ELSE 0 END"
                " AS TOTAL_MARGIN_SHORT, SUM(SHORT_MARGIN) AS INIT_SHORT, SUM(SHORT_MTM + NVL(DEPO_MTMT1, 0)) AS MTM_SHORT,"
                " SUM(SHORT_DELV + NVL(DEPO_DELVT1, 0)) AS DELV_SHORT, SUM(SHORT_PEAK) AS PEAK_SHORT"
                " FROM SYSADM.MARGIN_DEPOSIT WHERE WDATE = :D GROUP BY EXCH, CLIENTCD"
                " HAVING SUM(DEPOSIT_FINAL - TOTALMGN) < 0 OR SUM(SHORT_PEAK) < 0 ORDER BY CLIENTCD, EXCH"),
            {{QStringLiteral("D"), runDate}}};
}

}  // namespace tamvex::dmargin
