// showdata_bal: each client's balances and collateral of the run date into MARGIN_BAL, by one
// INSERT…SELECT over a union of members that each give a client code and only their own
// amount. The caller has removed the date's rows (under its lock) inside its transaction.
#pragma once

#include <QtGlobal>

namespace tamvex {
class Session;
}

namespace tamvex::dmargin {

struct DailyMarginOptions;

// Rows written.
qint64 showdata_bal(Session& session, const DailyMarginOptions& options);

}  // namespace tamvex::dmargin
