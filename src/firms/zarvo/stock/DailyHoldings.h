// Pledged holdings valued day by day over a range: the days and their rate dates in this
// connection's table ZRV_STOCK_DAYS (DT, RDATE), one rate row per scrip and rate date, and
// the ledger's movements folded to an opening position at the first day plus the later
// days' changes, so a range reads the ledger once.
#pragma once

#include <QDate>
#include <QString>
#include <utility>
#include <vector>

namespace tamvex {
class Db;
}

namespace tamvex::zarvo::stock {

inline constexpr const char* kDaysTable = "ZRV_STOCK_DAYS";

// Replaces this connection's days (each day with its rate date).
void fillDays(Db& db, const std::vector<std::pair<QDate, QDate>>& days);

// "RX AS (...), CX AS (...)": per scrip and rate date of the days, the RATEFILE columns CLOS,
// RATE_VAR, RATE_VAR_NEW, RATE_VAR_NOELM (RX: RATE_CODE, RDATE) and the CLGRATE columns
// CLG_RATE, RATE_VAR, RATE_VAR_NOELM (CX: CLG_SCRIPCD, CDATE); of several rows the highest.
QString dayRateCtes(const QString& rateFile, const QString& clgRate);

// The day a ledger row first counts in: the range's first day (:FROMDT) for rows dated on or
// before it, else its own date. `ddate` is the row's date column.
QString countingDay(const QString& ddate);

}  // namespace tamvex::zarvo::stock
