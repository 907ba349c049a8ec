// A brokerage run: each settlement in a transaction of its own, under its lock, from the
// reset of its trades to its rebuilt summary; a settlement refused or stopped is rolled back
// and named in the closing message.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "turnover/brokerage/BrokerageOptions.h"

namespace tamvex {
class Session;
}

namespace tamvex::brokerage {

enum class SettlementOutcome { Calculated, Locked, Posted, Duplicates };

struct SettlementResult {
    QString settNo;
    SettlementOutcome outcome = SettlementOutcome::Calculated;
    bool passRan = false;    // the recalculation pass priced the trades (not "Same Day")
    QStringList duplicates;  // Duplicates: the clients with two sets of slab terms
};

// The run for one settlement (checks, recalculation pass, zeroing, summary), committed only
// when it completes. Shows the lock and posted messages; duplicates are left to the caller.
SettlementResult bROK_DATARANGE(Session& session, const SettlementOptions& o);

struct RunHooks {
    // A settlement of a date-basis run is about to run with these options (the screen shows them).
    std::function<void(const SettlementOptions&)> starting;
    // The duplicated client codes, before "Duplicate Record" is shown.
    std::function<void(const QStringList&)> duplicates;
};

struct RunReport {
    std::vector<SettlementResult> settlements;
    QStringList skipped() const;  // "NN2024001 (Duplicate Record)", ...
    int calculated() const;       // the settlements calculated and committed
};

// The whole run: one settlement, or each of the date's settlements with the settlement box's
// own rules for its dates, type and trade book; then the closing message.
RunReport runBrokerage(Session& session, const BrokerageRunOptions& o, const QString& brokOnCust, const RunHooks& hooks = {});

// "Brokerage Calculation Completed Successfully" and the settlements calculated, or "Nothing
// was calculated"; then the settlements left unchanged.
QString closingMessage(const RunReport& report);

}  // namespace tamvex::brokerage
