// What both slab screens do with their boxes: New Slab into the two date boxes, the range
// list rebuilt when its box gets the focus, typed cells in capitals.
#pragma once

#include <functional>

#include "core/screen/ScreenTypes.h"

class QString;

namespace tamvex {

namespace masters {

struct SetTable;

// New Slab for the set the label names: the start (enabled) and end boxes filled, or
// "Latest Date Range Must Be Selected".
void newSlabBoxes(Session& session, const SetTable& table, const QString& code, const QString& label, QLineEdit& start,
                  QLineEdit& end);
// Calls `gotFocus` when the box gets the focus (not when its own list closes).
void onGotFocus(QComboBox* box, std::function<void()> gotFocus);
// The list of date ranges (Combo5), rebuilt by `gotFocus` when it gets the focus.
QComboBox* rangeListBox(std::function<void()> gotFocus);
// A date box of New Slab: 10 characters, all selected on focus, disabled until New Slab.
QLineEdit* slabDateBox(const char* name);
// Cells the user types are kept in capitals.
void upperCaseCells(EditGrid* grid);

}  // namespace masters
}  // namespace tamvex
