// The daily collateral report tables and the program's own tables of the daily report
// screens: one definition each, full layout, indexed by date and code.
#pragma once

#include <QString>

#include "core/schema/OwnTable.h"

namespace tamvex::daily {

// One layout for the four stages of a date's report rows: identity columns, then the
// report fields A10 to A65 (A52, A64 and A65 are words, the rest amounts).
extern const OwnTable kEnDailyRep;          // assembled rows, before allocation
extern const OwnTable kEnDailyReport;       // after the segment allocation
extern const OwnTable kEnDailyReport1;      // after the day's netting
extern const OwnTable kEnDailyReportFinal;  // what Show lists and Export writes

// The approved securities list per segment and validity period.
extern const OwnTable kStockApproved;

// One row per report date that Calc has run for; the row is locked for the run, so two
// workstations never calculate the same date at once.
extern const OwnTable kDailyCalcLock;

// The repledge account code that the start-up corrections set on securities-ledger rows, indexed
// over the rows that have one (the repledge accounts' rows are read by it or the client code).
extern const OwnColumns kDematQzeCode;

// Report fields: "A10" .. "A65".
QString reportField(int n);
// The word fields of the report row (A52, A64, A65); every other An is an amount.
bool isWordField(int n);

}  // namespace tamvex::daily
