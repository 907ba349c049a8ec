// The stock statement: per scrip, the totals of STOCKTRN over the entries dated before an
// as-on date (the date's own entries are not counted), over all settlements and accounts,
// as a report on legal paper ("report.txt" at 12 characters an inch, 60 lines a page).
#pragma once

#include <QString>

#include "stock/ledger/StockLedger.h"

namespace tamvex {

class Report;
class Session;

namespace stock {

struct StockStatementOptions {
    QString asOnText{};  // "dd-mm-yyyy" as typed; empty gives an empty statement
    QString scrip{};     // empty: every scrip
    bool operator==(const StockStatementOptions&) const = default;
};

// The statement's query. Columns: asondate (the typed text), SH_NAME, SCRIPCD, the sums
// RECVDQTY, DEBIT, DELVQTY and CREDIT, BAL_QTY, BALANCE.
// A Refusal ("Invalid Date") for text that is not a date.
StockQuery stockStatementQuery(Session& session, const StockStatementOptions& options);

Report stockStatementReport(Session& session, const StockStatementOptions& options);

}  // namespace stock
}  // namespace tamvex
