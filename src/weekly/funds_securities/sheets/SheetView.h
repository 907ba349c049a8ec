// The weekly balance screens' grid sheets shown in a report grid.
#pragma once

namespace tamvex {
class ReportGrid;
}

namespace tamvex::fundsec {

struct GridSheet;

// Shows a GridSheet in a report grid: shape, heading rows, formats, centred headings and
// the client rows (appended without redrawing, drawn once), each column fitted.
void showGridSheet(ReportGrid& grid, const GridSheet& sheet);

}  // namespace tamvex::fundsec
