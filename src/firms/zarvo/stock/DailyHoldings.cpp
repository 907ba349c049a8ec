#include "firms/zarvo/stock/DailyHoldings.h"

#include "core/schema/TempTable.h"
#include "platform/db/Db.h"

namespace tamvex::zarvo::stock {
namespace {

const TempTable kDays{kDaysTable, "DT DATE, RDATE DATE"};

}  // namespace

void fillDays(Db& db, const std::vector<std::pair<QDate, QDate>>& days)
{
    emptyTempTable(db, kDays);
    for (const auto& [day, rate] : days)
        db.exec(QStringLiteral("INSERT INTO %1 (DT, RDATE) VALUES (:DT, :RD)").arg(QLatin1String(kDaysTable)),
                {{"DT", day}, {"RD", rate.isValid() ? QVariant(rate) : QVariant(QMetaType(QMetaType::QDate))}});
}

QString dayRateCtes(const QString& rateFile, const QString& clgRate)
{
    return QStringLiteral(
               "RX AS (SELECT RATE_CODE, RDATE, MAX(CLOS) AS CLOS, MAX(RATE_VAR) AS RATE_VAR, MAX(RATE_VAR_NEW) AS RATE_VAR_NEW,"
               " MAX(RATE_VAR_NOELM) AS RATE_VAR_NOELM FROM %1 WHERE RDATE IN (SELECT RDATE FROM %3) GROUP BY RATE_CODE, RDATE),"
               " CX AS (SELECT CLG_SCRIPCD, CDATE, MAX(CLG_RATE) AS CLG_RATE, MAX(RATE_VAR) AS RATE_VAR,"
               " MAX(RATE_VAR_NOELM) AS RATE_VAR_NOELM FROM %2 WHERE CDATE IN (SELECT RDATE FROM %3) GROUP BY CLG_SCRIPCD, CDATE)")
        .arg(rateFile, clgRate, QLatin1String(kDaysTable));
}

QString countingDay(const QString& ddate)
{
    return QStringLiteral("CASE WHEN %1 <= :FROMDT THEN :FROMDT ELSE %1 END").arg(ddate);
}

}  // namespace tamvex::zarvo::stock
