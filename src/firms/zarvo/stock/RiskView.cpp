#include "firms/zarvo/stock/RiskView.h"

#include <utility>
#include <vector>

#include "core/rules/DateRoutines.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/tables/ReportTables.h"
#include "firms/zarvo/stock/DailyHoldings.h"
#include "firms/zarvo/stock/SegmentCodes.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex::zarvo::stock {

const OwnTable kRiskData{"RISK_DATA",
                         "DT DATE, CODE VARCHAR2(20), CLIENT_TYPE VARCHAR2(10), EXCH VARCHAR2(10), CASH NUMBER,"
                         " NONCASH NUMBER, UNAPPROVE NUMBER",
                         {{"RISK_DATA_IX1", "DT, CODE"}},
                         "Stock Report (Risk)"};


RiskRun runRisk(Session& s, const QString& from, const QString& to)
{
    const QDate f = ToServerDate(s, from), t = ToServerDate(s, to);
    Db& db = s.db();
    ensureTable(db, QStringLiteral("SYSADM"), kRiskData);
    ensureTable(db, QStringLiteral("SYSADM"), daily::kStockApproved);
    RiskRun run;
    std::vector<std::pair<QDate, QDate>> days;
    for (QDate d = f; d <= t; d = d.addDays(1)) {
        run.lastRateDate = PreviousWorkingDay(s, d, 1);
        days.emplace_back(d, QDate::fromString(run.lastRateDate, QStringLiteral("dd-MM-yyyy")));
    }
    run.days = int(days.size());
    const QString table = sys("RISK_DATA");
    if (!days.empty()) {
        Transaction tx(db);
        RowReplace(s, {QStringLiteral("the risk view"), runPeriodText(f, t)})
            .replacePeriod(table, f, t, QStringLiteral("DT >= :F AND DT <= :T"), {{"F", f}, {"T", t}});
        fillDays(db, days);
        fillDayRates(db, sys("RATEFILE"), sys("CLGRATE"),
                     QStringLiteral("SELECT DISTINCT SCRIPCD AS SC FROM %1 WHERE TRXTYPE = 'M'").arg(sys("DEMATLGR_FO")));
        fillDayApprovals(db, sys("STOCKAPPROVED"), f, t);
        const QString seg = segmentCode(SegmentMap::Approval);
        const QString sql =
            QStringLiteral(
                "INSERT INTO %1 (DT, CODE, CLIENT_TYPE, EXCH, CASH, NONCASH, UNAPPROVE)"
                " WITH M AS (SELECT D.CLIENTTO AS CLIENTTO, D.TRADING_CODE AS TRADING_CODE, D.TM_ID AS TM_ID, D.ISINCODE AS ISINCODE,"
                " D.SCRIPCD AS SCRIPCD, %3 AS SEG, %4 AS D0, SUM(D.DEBIT - D.CREDIT) AS Q FROM %5 D"
                " WHERE D.TRXTYPE = 'M' AND D.DDATE <= :TODT AND D.CLIENTTO <> 'MPLEDGE'"
                " AND D.SCRIPCD IN (SELECT SH_CODE FROM %6)"
                " GROUP BY 1, 2, 3, 4, 5, 6, 7),"
                " H AS (SELECT Y.DT AS DT, Y.RDATE AS RDATE, M.CLIENTTO, M.TRADING_CODE, M.TM_ID, M.ISINCODE, M.SCRIPCD, M.SEG,"
                " SUM(M.Q) AS QTY FROM M JOIN %7 Y ON M.D0 <= Y.DT"
                " GROUP BY Y.DT, Y.RDATE, M.CLIENTTO, M.TRADING_CODE, M.TM_ID, M.ISINCODE, M.SCRIPCD, M.SEG HAVING SUM(M.Q) <> 0),"
                " V AS (SELECT H.DT, H.CLIENTTO, CASE WHEN H.TRADING_CODE = H.TM_ID THEN 'P' ELSE 'C' END AS CT, H.SEG,"
                " CASE WHEN A.ISIN IS NULL THEN 'UNAPPROVE' ELSE A.FLAG END AS CAT,"
                " H.QTY * NVL(Z.CLOS, NVL(Z.CLG_RATE, 0)) * NVL(CASE WHEN Z.R_VAR_NEW > 0 THEN Z.R_VAR_NEW"
                " ELSE Z.R_NOELM END, NVL(Z.C_VAR, 0)) / 100.0 AS VAL FROM H"
                " LEFT JOIN %2 Z ON Z.SCRIPCD = H.SCRIPCD AND Z.RDATE = H.RDATE"
                " LEFT JOIN %8 A ON A.SEGMENT = H.SEG AND A.ISIN = H.ISINCODE AND A.FROM_DATE <= H.DT AND A.TO_DATE >= H.DT)"
                " SELECT DT, CLIENTTO, NVL(CT, '*'), NVL(SEG, '*'), SUM(CASE WHEN CAT = 'CASH' THEN VAL ELSE 0 END),"
                " SUM(CASE WHEN CAT = 'NONCASH' THEN VAL ELSE 0 END), SUM(CASE WHEN CAT = 'UNAPPROVE' THEN VAL ELSE 0 END)"
                " FROM V WHERE CLIENTTO IS NOT NULL GROUP BY DT, CLIENTTO, NVL(CT, '*'), NVL(SEG, '*')")
                .arg(table, QLatin1String(kDayRatesTable), seg, countingDay(QStringLiteral("D.DDATE")),
                     sys("DEMATLGR_FO"), sys("SHAREMST"), QLatin1String(kDaysTable), QLatin1String(kDayApprovedTable));
        db.exec(sql, {{"FROMDT", f}, {"TODT", t}});
        tx.commit();
    }
    run.rows = {QStringLiteral("SELECT DT, CODE, CLIENT_TYPE, EXCH, CASH, NONCASH, UNAPPROVE FROM %1 WHERE DT >= :F AND DT <= :T"
                               " ORDER BY DT, CODE, CLIENT_TYPE, EXCH")
                    .arg(table),
                {{"F", f}, {"T", t}}};
    return run;
}

}  // namespace tamvex::zarvo::stock
