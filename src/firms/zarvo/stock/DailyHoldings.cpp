#include "firms/zarvo/stock/DailyHoldings.h"

#include "core/schema/TempTable.h"
#include "platform/db/Db.h"

namespace tamvex::zarvo::stock {
namespace {

const TempTable kDays{kDaysTable, "DT DATE, RDATE DATE"};
const TempTable kDayRates{kDayRatesTable,
                          "SCRIPCD VARCHAR2(20), RDATE DATE, CLOS NUMBER, R_VAR NUMBER, R_VAR_NEW NUMBER, R_NOELM NUMBER,"
                          " CLG_RATE NUMBER, C_VAR NUMBER, C_NOELM NUMBER",
                          {{"ZRV_DAY_RATES_IX1", "SCRIPCD, RDATE"}}};
const TempTable kDayApproved{kDayApprovedTable, "SEGMENT VARCHAR2(10), ISIN VARCHAR2(20), FLAG VARCHAR2(10), FROM_DATE DATE, TO_DATE DATE",
                             {{"ZRV_DAY_APPROVED_IX1", "SEGMENT, ISIN"}}};

}  // namespace

void fillDays(Db& db, const std::vector<std::pair<QDate, QDate>>& days)
{
    emptyTempTable(db, kDays);
    for (const auto& [day, rate] : days)
        db.exec(QStringLiteral("INSERT INTO %1 (DT, RDATE) VALUES (:DT, :RD)").arg(QLatin1String(kDaysTable)),
                {{"DT", day}, {"RD", rate.isValid() ? QVariant(rate) : QVariant(QMetaType(QMetaType::QDate))}});
}

void fillDayRates(Db& db, const QString& rateFile, const QString& clgRate, const QString& scrips)
{
    emptyTempTable(db, kDayRates);
    // One pass over each rate table, folded per scrip and date.
    db.exec(QStringLiteral(
                "INSERT INTO %4 (SCRIPCD, RDATE, CLOS, R_VAR, R_VAR_NEW, R_NOELM, CLG_RATE, C_VAR, C_NOELM)"
                " WITH SD AS (SELECT S.SC, Y.RD FROM (%5) S JOIN (SELECT DISTINCT RDATE AS RD FROM %3 WHERE RDATE IS NOT NULL) Y"
                " ON 1 = 1)"
                " SELECT SC, RD, MAX(CLOS), MAX(R_VAR), MAX(R_VAR_NEW), MAX(R_NOELM), MAX(CLG_RATE), MAX(C_VAR), MAX(C_NOELM) FROM ("
                "SELECT R.RATE_CODE AS SC, R.RDATE AS RD, R.CLOS AS CLOS, R.RATE_VAR AS R_VAR, R.RATE_VAR_NEW AS R_VAR_NEW,"
                " R.RATE_VAR_NOELM AS R_NOELM, NULL AS CLG_RATE, NULL AS C_VAR, NULL AS C_NOELM"
                " FROM SD JOIN %1 R ON R.RATE_CODE = SD.SC AND R.RDATE = SD.RD"
                " UNION ALL SELECT C.CLG_SCRIPCD, C.CDATE, NULL, NULL, NULL, NULL, C.CLG_RATE, C.RATE_VAR, C.RATE_VAR_NOELM"
                " FROM SD JOIN %2 C ON C.CLG_SCRIPCD = SD.SC AND C.CDATE = SD.RD) X GROUP BY SC, RD")
                .arg(rateFile, clgRate, QLatin1String(kDaysTable), QLatin1String(kDayRatesTable), scrips));
    indexTempTable(db, kDayRates);
}

void fillDayApprovals(Db& db, const QString& approved, const QDate& from, const QDate& to)
{
    emptyTempTable(db, kDayApproved);
    db.exec(QStringLiteral("INSERT INTO %1 (SEGMENT, ISIN, FLAG, FROM_DATE, TO_DATE) SELECT SEGMENT, ISIN, FLAG, FROM_DATE, TO_DATE"
                           " FROM %2 WHERE FROM_DATE <= :T AND TO_DATE >= :F")
                .arg(QLatin1String(kDayApprovedTable), approved),
            {{"F", from}, {"T", to}});
    indexTempTable(db, kDayApproved);
}

QString countingDay(const QString& ddate)
{
    return QStringLiteral("CASE WHEN %1 <= :FROMDT THEN :FROMDT ELSE %1 END").arg(ddate);
}

}  // namespace tamvex::zarvo::stock
