// The client rows one margin detail Calc starts from: per client with a requirement on the
// business date, the requirement, pledged value and uncovered requirement of each segment,
// the early pay-in, commodity pledge and deposit, and the broker's cash available to clients.
#pragma once

#include <optional>

#include "daily_collateral/margin_detail/MarginDetailOptions.h"
#include "daily_collateral/margin_detail/passes/StagedClients.h"

namespace tamvex::daily {

// The staged clients of options.businessDate in ascending client code; empty when the broker's
// cash (CASH_ALLOCATE) has no row for the date. The cash columns take the broker's cash left
// after its own accounts, `brokerCashLeft` (X_CASH_B, kUnset where empty) when the caller holds
// it, else ALLOCATION_PRO's row of the date; the commodity database takes CASH_ALLOCATE alone.
// Reads only; DbError on failure.
//
// The client end of day (StagingRun::ClientEod) reads CASH_ALLOCATE_COLL and ALLOCATION_COLL_PRO
// (on both databases), takes the margins from LATEST_MARGIN.MARGIN_P, the deposit from
// EN_COLL_NETBAL.NET_DEPO (the commodity database: the balance table's BAL), CLR_BAL from the
// balance table with every code as it stands, keeps each requirement whole (NFO_D .. SLB_D
// equal the margins) and every repledge value, and leaves nobody out but the PRO codes.
StagedClients stageClients(Session& session, const MarginDetailOptions& options,
                           const std::optional<allo::SegAmounts>& brokerCashLeft = std::nullopt,
                           StagingRun run = StagingRun::MarginDetail);

// X_CASH_B of the firm's own row of the date (ALLOCATION_PRO or ALLOCATION_COLL_PRO), kUnset
// where empty or without a row.
allo::SegAmounts readBrokerCashLeft(Session& session, const QDate& date, StagingRun run = StagingRun::MarginDetail);

}  // namespace tamvex::daily
