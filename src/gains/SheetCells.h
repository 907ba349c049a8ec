// Copying the cells of a plain-data sheet (the capital gain statement's, the PL report's)
// into a report grid.
#pragma once

#include "platform/ui/ReportGrid.h"

namespace tamvex::gains {

// Each cell of `sheet` into `grid`: its text when it has one, bold when it is, what
// `paintCell(row, col, cell)` adds (a colour), its alignment when it has one; then the
// sheet's merged ranges. The grid has the sheet's rows and columns already.
template <class Sheet, class PaintCell>
void copySheetCells(ReportGrid& grid, const Sheet& sheet, PaintCell&& paintCell)
{
    for (int r = 0; r < sheet.rowCount(); ++r) {
        for (int c = 0; c < sheet.cols; ++c) {
            const auto& cell = sheet.cell(r, c);
            if (!cell.text.isEmpty()) grid.setCellText(r, c, cell.text);
            if (cell.bold) grid.setBold(r, c, r, c);
            paintCell(r, c, cell);
            if (cell.alignment) grid.setAlignment(r, c, r, c, cell.alignment);
        }
    }
    for (const auto& m : sheet.merges) grid.merge(m.row1, m.col1, m.row2, m.col2);
}

}  // namespace tamvex::gains
