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
    db.exec(QStringLiteral(
                "INSERT INTO %4 (SCRIPCD, RDATE, CLOS, R_VAR, R_VAR_NEW, R_NOELM, CLG_RATE, C_VAR, C_NOELM)"
                " WITH SD AS (SELECT S.SC, Y.RD FROM (%5) S JOIN (SELECT DISTINCT RDATE AS RD FROM %3 WHERE RDATE IS NOT NULL) Y"
                " ON 1 = 1),"
                " RX AS (SELECT R.RATE_CODE, R.RDATE, MAX(R.CLOS) AS CLOS, MAX(R.RATE_VAR) AS RATE_VAR, MAX(R.RATE_VAR_NEW) AS RATE_VAR_NEW,"
                " MAX(R.RATE_VAR_NOELM) AS RATE_VAR_NOELM FROM SD JOIN %1 R ON R.RATE_CODE = SD.SC AND R.RDATE = SD.RD"
                " GROUP BY R.RATE_CODE, R.RDATE),"
                " CX AS (SELECT C.CLG_SCRIPCD, C.CDATE, MAX(C.CLG_RATE) AS CLG_RATE, MAX(C.RATE_VAR) AS RATE_VAR,"
                " MAX(C.RATE_VAR_NOELM) AS RATE_VAR_NOELM FROM SD JOIN %2 C ON C.CLG_SCRIPCD = SD.SC AND C.CDATE = SD.RD"
                " GROUP BY C.CLG_SCRIPCD, C.CDATE),"
                " K AS (SELECT RATE_CODE AS SC, RDATE AS RD FROM RX UNION SELECT CLG_SCRIPCD, CDATE FROM CX)"
                " SELECT K.SC, K.RD, R.CLOS, R.RATE_VAR, R.RATE_VAR_NEW, R.RATE_VAR_NOELM, C.CLG_RATE, C.RATE_VAR, C.RATE_VAR_NOELM"
                " FROM K LEFT JOIN RX R ON R.RATE_CODE = K.SC AND R.RDATE = K.RD LEFT JOIN CX C ON C.CLG_SCRIPCD = K.SC AND C.CDATE = K.RD")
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
