// What the unpaid screens lay out alike: their named boxes, a caption and its control side by
// side in a grid.
#pragma once

#include <initializer_list>

class QGridLayout;
class QLineEdit;
class QString;
class QWidget;

namespace tamvex::unpaid {

// A box of the screen: the member it goes to and its object name.
struct BoxSlot {
    QLineEdit*& box;
    const char* name;
};
// Makes each box, named, into its member.
void makeBoxes(std::initializer_list<BoxSlot> boxes);

// The caption at (row, col) and the control right of it, `span` columns wide.
void addLabelled(QGridLayout* grid, const QString& caption, QWidget* control, int row, int col, int span = 1);

}  // namespace tamvex::unpaid
