// The turnover brokerage screen's grid: the frame shown before any report, a report's rows
// under the three title rows, the " Net : " totals row, and the export of what it shows.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "turnover/combined/TurnoverOptions.h"

namespace tamvex {
class ReportGrid;
class Session;
}

namespace tamvex::turnover {

// The initial frame: 500 rows, 25 columns, four fixed rows (the titles, then the headings).
void setHeader(ReportGrid& grid, const QStringList& titles);

// The report: column 0 empty, rows 0-2 the titles merged across, row 3 the headings, the
// rows from row 4, added without redraw and fitted once; then the totals row when the row
// set asks for it.
void fillTurnoverGrid(ReportGrid& grid, const QStringList& titles, const TurnoverRowSet& rows, int labelColumns);

// Appends an empty row and " Net : " (bold) with, for every column after the label columns,
// the sum of the numbers its cells begin with, summed in one pass.
void ShowGridTotal(ReportGrid& grid, int labelColumns);

// "TurnoverBrokCombined.<format>" in the program folder ("XLS" is written as .xlsx).
QString turnoverExportPath(Session& session, const QString& format);

// The grid as shown, title rows included, into that file; a PDF is landscape with the label
// columns repeated in every column band. Nothing is written for a grid without rows (the user
// is told). The path written, or nullopt.
std::optional<QString> exportTurnoverGrid(Session& session, const ReportGrid& grid, const QString& format,
                                          int labelColumns);

}  // namespace tamvex::turnover
