// SHOWDATA: the run date's requirement rows per exchange, client and trading code into
// MARGIN_DEPOSIT (one INSERT…SELECT over the margin tables), then the client amounts, the
// allocations in their fixed order, the shortfalls, and the final collateral over the range
// from the previous bill date to the run date, whose rows get the carried-back cover.
//
// The range's rows are read once, worked in memory (each write reaching every row of the
// client's exchange on that date, as the rows are addressed) and written back; MARGIN_BAL's
// DELV_T1 gets what the previous bill date's delivery shortfalls used. Runs inside the
// caller's transaction, which holds the locks of the dates it rewrites.
#pragma once

#include <QtGlobal>

namespace tamvex {
class RowReplace;
class Session;
}

namespace tamvex::dmargin {

struct DailyMarginOptions;

// Rows of the run date.
qint64 SHOWDATA(Session& session, const DailyMarginOptions& options, RowReplace& replace);

}  // namespace tamvex::dmargin
