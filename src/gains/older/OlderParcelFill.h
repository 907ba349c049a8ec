// The older parcel fill of the FIFO screen: the long-term trade table LONGTERM, as the
// client-side pairings leave it, row by row. Realised parcels (purchases paired with a sale,
// or as same-day jobbing) go to va1, everything not paired to va2, each scrip closed by a
// coloured subtotal row; then the fourteen figures.
#pragma once

#include "gains/older/OlderFill.h"

namespace tamvex::gains {

struct OlderParcelFill : OlderFiguresOfFill {
    // va1, 12 columns: client, scrip, symbol, trade date, sale date, quantity, purchase value,
    // sale value, jobbing, long-term and short-term profit, days held.
    std::vector<FillRow> va1;
    // va2, 7 columns: client, scrip, symbol, trade date, quantity, rate, value.
    std::vector<FillRow> va2;
};

// Character widths va2 gives its columns 2, 3, 6 and 7 (others as they are).
inline constexpr std::pair<int, int> kVa2Widths[] = {{2, 8}, {3, 20}, {6, 9}, {7, 12}};

// Makes sure of LONGTERM, then reads it once (rows whose scrip is in SHAREMST), ordered by
// client, scrip, trade date and quantity descending. A parcel is a purchase flagged "M" or of
// brokerage type "NN"; jobbing when "NN", else long term from 365 days held, short term from
// 1 to 364, of no term below. LONGTERM is not changed.
OlderParcelFill fillOlderParcels(Session& session, const OlderFillOptions& options);

}  // namespace tamvex::gains
