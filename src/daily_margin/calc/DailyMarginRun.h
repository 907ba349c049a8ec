// The Calc of the Margin Detail (MARGIN Calc) screen: the early pay-in, the client balances,
// the requirement with its allocations, all in one transaction under the locks of the run
// date and of the previous bill date: a run that fails leaves the previous result.
#pragma once

#include <QtGlobal>

namespace tamvex {
class Session;
}

namespace tamvex::dmargin {

struct DailyMarginOptions;

struct DailyMarginCounts {
    qint64 epi = 0;       // EPI_CALC rows (this connection's)
    qint64 balances = 0;  // MARGIN_BAL rows of the run date
    qint64 deposits = 0;  // MARGIN_DEPOSIT rows of the run date
};

// Needs a valid run date. DbError or LockTimeout: nothing changed.
DailyMarginCounts runDailyMarginCalc(Session& session, const DailyMarginOptions& options);

}  // namespace tamvex::dmargin
