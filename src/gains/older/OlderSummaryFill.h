// The older summary fill of the FIFO screen: this connection's work table LONGTERMTEMP_M of
// the last matching run, grouped, in the screen's two grids: funded parcels in Grid1 and the
// remaining groups as stock in Grid2, each scrip closed by a subtotal row of figures only;
// then the fourteen figures.
#pragma once

#include "gains/older/OlderFill.h"

namespace tamvex::gains {

struct OlderSummaryFill : OlderFiguresOfFill {
    // Grid1 below its first row, 12 columns: client, scrip, scrip name, second date
    // (TRN_SDATE), first date (TRN_DATE), quantity, value B, value A, jobbing, long-term and
    // short-term profit, days.
    std::vector<FillRow> grid1;
    // Grid2 below its first row, 7 columns: client, scrip, scrip name, first date, quantity,
    // rate, value. A jobbing group that is no funded parcel leaves an empty row.
    std::vector<FillRow> grid2;
};

// Reads the groups once: the rows of TRN_QTY above 0, then the "DL" rows without a flag and
// of TRN_QTY below 0, each grouped by client, scrip, scrip name, both dates, days, brokerage
// type and flag (value A = sum of TRN_QTY x TRN_MKTRATE, value B = sum of TRN_BALQTY x
// BADLA_RATE), ordered by client, scrip, TRN_DATE (empty last) and quantity descending. A
// funded parcel is a group flagged "M" of type "DL" or "NN": jobbing when "NN", else long
// term from 365 days, short term below. Also makes sure of LONGTERM, as the screen does.
OlderSummaryFill fillOlderSummary(Session& session, const OlderFillOptions& options);

}  // namespace tamvex::gains
