#include "supervision/SupervisionScreenParts.h"

#include "platform/ui/ReportGrid.h"

namespace tamvex::supv {

void addRows(ReportGrid& grid, const std::vector<QStringList>& rows)
{
    grid.setAutoRedraw(false);
    for (const QStringList& r : rows) grid.addItem(r.join(QLatin1Char('\t')), false);
    grid.autoFitColumns(1, grid.cols() - 1);
    grid.setAutoRedraw(true);
    grid.refresh();
}

}  // namespace tamvex::supv
