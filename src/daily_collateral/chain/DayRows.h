// The rows of a report date (or of a period's dates) in the tables that Calc fills: replaced
// through the shared locked replace and the tables' date index, and described to the planner
// once written, before the next step reads them.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tamvex {
class Session;
}

namespace tamvex::daily {

class CalcRun;

// Locks the dates from `from` to `to` (`to` invalid: `from` alone) of the owner's `table` for
// the Calc run (RowReplace::lockPeriod, see core/rules/ReplaceRows.h) and deletes their rows through
// the table's date index (WDATE); the rows deleted. Needs Calc's transaction.
qint64 replaceDayRows(CalcRun& run, const char* table, const QDate& from, const QDate& to = {});

// Statistics of the owner's `table` after Calc wrote a date's rows (see refreshStatistics):
// WDATE and `keys`, the columns its readers join on.
void describeDayRows(Session& session, const char* table, const QStringList& keys);

}  // namespace tamvex::daily
