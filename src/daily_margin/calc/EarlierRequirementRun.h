// The earlier Margin Detail screen's SHOWDATA: the run date's requirement rows with the MTM of
// the previous bill date (NFO, currency) or of the older one (commodities) in TOTAL, the
// deposit and commodity pledge spread in one pass, the peak collateral with the early pay-in
// on NSE, and a shortfall beyond a row's initial margin carried back onto the same exchange's
// rows of the previous bill date (commodities: the older one) as SHORT_FINAL; then the final
// collateral over the range from the older bill date to the run date.
//
// The carried amount is kept in SHORT_CARRIED, so a repeated Calc or a second trading code
// replaces or adds to its own carry and never takes the row's own shortfall away; the deposit
// left over is added only to the rows whose DEPOSIT_FINAL this run computed. Runs inside the
// caller's transaction, which holds the run date's lock.
#pragma once

#include <QtGlobal>

namespace tamvex {
class RowReplace;
class Session;
}  // namespace tamvex

namespace tamvex::dmargin {

struct DailyMarginOptions;

// Rows of the run date.
qint64 earlierShowdata(Session& session, const DailyMarginOptions& options, RowReplace& replace);

}  // namespace tamvex::dmargin
