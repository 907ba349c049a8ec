// The first pass: each staged client's deposit placed against its uncovered requirement of
// each segment (FO-first order), as far as the broker's running cash of the segment reaches.
// Clients are served in the order given (ascending client code); the cash of a segment is one
// running amount for the whole pass.
#pragma once

#include <QString>
#include <vector>

#include "daily_collateral/margin_detail/passes/RunningAmounts.h"

namespace tamvex::daily::margin {

struct FirstPassClient {
    QString code;
    double depoD = 0;        // DEPO_D: the deposit, never below 0
    SegValues uncovered{};   // NFO_D .. SLB_D
};

// What the pass writes on the client's ALLOCATION_MRG row, rounded as the columns store it.
struct FirstPassRow {
    SegValues a{};      // FO_A .. SLB_A
    SegValues cashA{};  // FO_CASH_A .. SLB_CASH_A: the segment's cash left after the client
    double depoRem = 0; // DEPO_D less the nine amounts
};

// `cash`: the broker's cash per segment available to clients (empty counts 0). One row per
// client, in the clients' order.
std::vector<FirstPassRow> runFirstPass(const std::vector<FirstPassClient>& clients, const SegAmounts& cash);

}  // namespace tamvex::daily::margin
