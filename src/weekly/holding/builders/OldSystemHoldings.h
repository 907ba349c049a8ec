// The holdings of the old system (HOLDING), where a client's position is its client-ledger
// balance: each quantity is put under one of the member's accounts of the holding
// parameters (client beneficiary, pools, collateral, own). The firm Helvo reads the ledger
// of a second back office over the link of the setting Firms/HelvoOldSystemLink.
#pragma once

#include "weekly/holding/builders/HoldingSource.h"

namespace tamvex::holding {

std::unique_ptr<HoldingSource> makeOldSystemHoldings(Session& session, const HoldingRunOptions& o, const HoldingContext& context);

}  // namespace tamvex::holding
