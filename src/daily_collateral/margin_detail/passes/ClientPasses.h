// The client passes of a margin detail Calc over the staged rows in memory, and the writers of
// the second pass's and the split's tables.
#pragma once

#include "daily_collateral/margin_detail/passes/DepositSplit.h"
#include "daily_collateral/margin_detail/passes/PassInputs.h"
#include "daily_collateral/margin_detail/passes/StagedClients.h"

namespace tamvex::daily::margin {

// Fills FO_A .. SLB_A, their _CASH_A and DEPO_REM of every staged client (in the list's order)
// from the broker's cash the rows carry.
void runFirstPass(StagedClients& staged);

// Where the second pass starts: the least cash the first pass left per segment and the bank
// balance it staged; without staged clients the cash row's amounts (a segment's cash left
// after the broker's own accounts where there is one); none without either.
std::optional<Capacities> remainingCapacities(const StagedClients& staged, const std::optional<BrokerCash>& brokerCash,
                                              const allo::SegAmounts& brokerCashLeft);

// The clients the second pass starts with: staged clients whose deposit the first pass did not
// place in full, and `balanceSeeds`, in ascending client code, with their exchange codes.
std::vector<RemainingClient> remainingClients(const StagedClients& staged, std::vector<RemainingClient> balanceSeeds,
                                              const QHash<QString, QString>& shortNames);

// ALLOCATION_MRG_2's rows before the split: one per client of either pass, in code order,
// with both passes' placements summed.
std::vector<SplitRow> placementSums(const StagedClients& staged, const std::vector<RemainingClient>& clients,
                                    const std::vector<RemainingRow>& rows);

// Into ALLOCATION_MRG_1 and ALLOCATION_MRG_2 (the client end of day: ALLOCATION_COLL_MRG_1 and _2).
qint64 writeRemainingRows(Session& session, const QDate& date, const std::vector<RemainingClient>& clients,
                          const std::vector<RemainingRow>& rows, StagingRun run = StagingRun::MarginDetail);
qint64 writeSplitRows(Session& session, const QDate& date, const std::vector<SplitRow>& rows,
                      StagingRun run = StagingRun::MarginDetail);

}  // namespace tamvex::daily::margin
