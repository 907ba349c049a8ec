// What the posting screens build alike: an entry box that Enter leaves, a date box checked
// when left, a right-aligned row of buttons under the screen, and how their windows open.
#pragma once

#include <initializer_list>
#include <vector>

#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenTypes.h"

namespace tamvex {

namespace postings_ui {

// A box of at most `maxLength` characters; Enter moves on.
QLineEdit* entryBox(const char* name, int maxLength);

// ValidateDateTextBox on the box whenever it is left.
void checkDateOnLeave(Session& session, QLineEdit* box);

// The buttons (Enter in a field presses none) in a row of their own at the right of `top`.
std::vector<QPushButton*> addRightButtons(QBoxLayout* top, std::initializer_list<kit::ButtonSpec> buttons);

}  // namespace postings_ui
}  // namespace tamvex
