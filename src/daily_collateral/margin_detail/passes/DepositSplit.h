// The split of each client's placements (first and second pass together) into the share the
// broker's fixed deposit of the segment backs, the share its funded guarantee backs, and the
// rest (cash). Per segment the two pools run down from client to client in the order given
// (ascending client code): fixed deposit first, then the guarantee.
#pragma once

#include <QString>
#include <vector>

#include "daily_collateral/margin_detail/passes/RunningAmounts.h"

namespace tamvex::daily::margin {

// One segment's columns of an ALLOCATION_MRG_2 row.
struct SplitColumns {
    Amount fd, fdCash, bg, bgCash;  // _FD_A, _FDCASH_A, _BG_A, _BGCASH_A
};

struct SplitRow {
    QString code;
    SegAmounts a{};   // FO_A .. SLB_A: both passes' placements summed, empty when both are
    std::array<SplitColumns, kSegs> split{};
    Amount depoRem;   // the rest of the last segment split that served the client
};

// The broker's pools of the date per segment (empty counts 0).
struct SplitPools {
    SegAmounts fd{}, bg{};
};

// The two passes' placements of a client summed as ALLOCATION_MRG_2 stores them.
Amount sumPlacements(const Amount& first, const Amount& second);

// Splits `rows` in place. No pools (no cash row for the date): the sums stay alone.
// `segments`: CM, FO, CD .. SLB on the capital-market database; MCX, NCDEX, ICEX on the
// commodity one. `round15`: each pool lowered as minus15 does (the client end of day).
void splitPlacements(std::vector<SplitRow>& rows, const std::optional<SplitPools>& pools, bool commodity,
                     bool round15 = false);

}  // namespace tamvex::daily::margin
