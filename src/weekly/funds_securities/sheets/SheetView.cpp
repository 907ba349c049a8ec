#include "weekly/funds_securities/sheets/SheetView.h"

#include "platform/ui/ReportGrid.h"
#include "weekly/funds_securities/sheets/GridSheet.h"

namespace tamvex::fundsec {

void showGridSheet(ReportGrid& grid, const GridSheet& sheet)
{
    grid.setAutoRedraw(false);
    grid.setRows(0);
    grid.setCols(sheet.cols);
    for (int c = 0; c < sheet.cols; ++c) {
        grid.setColumnFormat(c, QString());
        grid.setColumnNumeric(c, false);
        grid.setColumnAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (const auto& [col, format] : sheet.formats) {
        if (col >= sheet.cols) continue;
        grid.setColumnFormat(col, format);
        grid.setColumnNumeric(col, true);
        grid.setColumnAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    }
    const int heads = std::min(sheet.fixedRows, sheet.rowCount());
    grid.setRows(heads);
    grid.setFixedRows(heads);
    for (int r = 0; r < heads; ++r)
        for (int c = 1; c < sheet.cols; ++c) grid.setCellText(r, c, sheet.text(r, c));
    for (const GridSheet::Span& s : sheet.centred) grid.merge(s.row, s.firstCol, s.row, s.lastCol);
    for (int r = heads; r < sheet.rowCount(); ++r) grid.addItem(sheet.rows[size_t(r)].mid(1).join(QLatin1Char('\t')), false);
    grid.autoFitColumns(1, sheet.cols - 1);
    grid.setAutoRedraw(true);
    grid.refresh();
}

}  // namespace tamvex::fundsec
