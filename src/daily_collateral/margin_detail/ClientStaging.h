// The client rows one margin detail Calc starts from: per client with a requirement on the
// business date, the requirement, pledged value and uncovered requirement of each segment,
// the early pay-in, commodity pledge and deposit, and the broker's cash available to clients.
#pragma once

#include <optional>

#include "daily_collateral/margin_detail/MarginDetailOptions.h"
#include "daily_collateral/margin_detail/StagedClients.h"

namespace tamvex::daily {

// The staged clients of options.businessDate in ascending client code; empty when the broker's
// cash (CASH_ALLOCATE) has no row for the date. The cash columns take the broker's cash left
// after its own accounts, `brokerCashLeft` (X_CASH_B, kUnset where empty) when the caller holds
// it, else ALLOCATION_PRO's row of the date; the commodity database takes CASH_ALLOCATE alone.
// Reads only; DbError on failure.
StagedClients stageClients(Session& session, const MarginDetailOptions& options,
                           const std::optional<allo::SegAmounts>& brokerCashLeft = std::nullopt);

}  // namespace tamvex::daily
