// The holdings of the new system, where the member's demat accounts are booked in the
// securities ledger: account balances per client from the "B" rows (and the "L" pledge
// rows in HOLD), the pools of settlements not yet paid out or paid out before their
// booking, and on request the security deposits. HOLD (firms Corv and Vandu) and HOLD_NEW.
#pragma once

#include "weekly/holding/builders/HoldingSource.h"

namespace tamvex::holding {

std::unique_ptr<HoldingSource> makeNewSystemHoldings(Session& session, const HoldingRunOptions& o, bool holdNew);

}  // namespace tamvex::holding
