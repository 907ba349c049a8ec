// What the unpaid screens lay out alike: a caption and its control side by side in a grid.
#pragma once

class QGridLayout;
class QString;
class QWidget;

namespace tamvex::unpaid {

// The caption at (row, col) and the control right of it, `span` columns wide.
void addLabelled(QGridLayout* grid, const QString& caption, QWidget* control, int row, int col, int span = 1);

}  // namespace tamvex::unpaid
