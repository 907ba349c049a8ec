// The recalculation pass of a settlement: reset and delivery marking of the trades in scope,
// slab brokerage, then the repairs of negative net rates and (firm Vandu) of brokerage that
// rounded to nothing.
#pragma once

#include <QString>
#include <QStringList>

#include "turnover/brokerage/BrokerageOptions.h"

namespace tamvex {
class Session;
}

namespace tamvex::brokerage {

struct PassResult {
    bool ran = false;        // false: "Same Day" or no settlement, nothing changed
    QString slabStation;     // the SLB_STN code the slab pass used
    QStringList duplicates;  // clients with more than one set of slab terms: nothing was priced
};

// Runs inside the caller's transaction. With duplicates the caller rolls the settlement back.
PassResult BrokerageRecal(Session& session, const SettlementOptions& o);

}  // namespace tamvex::brokerage
