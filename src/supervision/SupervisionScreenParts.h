// What the supervision list screens share: rows added under a grid's headings.
#pragma once

#include <QStringList>
#include <vector>

namespace tamvex {

class ReportGrid;

namespace supv {

// Adds one grid row per line (its cells from column 1), then fits every column after the
// first to its text and redraws the grid.
void addRows(ReportGrid& grid, const std::vector<QStringList>& rows);

}  // namespace supv
}  // namespace tamvex
