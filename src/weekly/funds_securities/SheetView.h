// Widget helpers of the weekly balance screens.
#pragma once

class QBoxLayout;
class QPushButton;
class QWidget;

namespace tamvex {
class ReportGrid;
}

namespace tamvex::fundsec {

struct GridSheet;

// Shows a GridSheet in a report grid: shape, heading rows, formats, centred headings and
// the client rows (appended without redrawing, drawn once), each column fitted.
void showGridSheet(ReportGrid& grid, const GridSheet& sheet);

// A button of the screen with its control name, added to a row of buttons.
QPushButton* addButton(QWidget* screen, QBoxLayout* row, const char* name, const char* caption);

}  // namespace tamvex::fundsec
