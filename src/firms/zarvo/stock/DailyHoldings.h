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

// This connection's ZRV_DAY_RATES: per scrip and rate date of the days (SCRIPCD, RDATE), the
// RATEFILE columns CLOS, R_VAR, R_VAR_NEW, R_NOELM and the CLGRATE columns CLG_RATE, C_VAR,
// C_NOELM (of several rows the highest), indexed by scrip and date, for the scrips of the
// subquery `scrips`, whose one column is SC (read through the rate tables' scrip-and-date index). Call after fillDays.
inline constexpr const char* kDayRatesTable = "ZRV_DAY_RATES";
void fillDayRates(Db& db, const QString& rateFile, const QString& clgRate, const QString& scrips);

// This connection's ZRV_DAY_APPROVED: the approval rows (SEGMENT, ISIN, FLAG, FROM_DATE,
// TO_DATE) whose period meets the days, indexed by segment and ISIN.
inline constexpr const char* kDayApprovedTable = "ZRV_DAY_APPROVED";
void fillDayApprovals(Db& db, const QString& approved, const QDate& from, const QDate& to);

// The day a ledger row first counts in: the range's first day (:FROMDT) for rows dated on or
// before it, else its own date. `ddate` is the row's date column.
QString countingDay(const QString& ddate);

}  // namespace tamvex::zarvo::stock
