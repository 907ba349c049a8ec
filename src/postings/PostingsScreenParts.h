// What the posting screens build alike: entry boxes that Enter leaves, a date box checked
// when left, an amount's text.
#pragma once

#include <QString>

#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenTypes.h"

namespace tamvex {

namespace postings_ui {

// A box of at most `maxLength` characters; Enter moves on.
QLineEdit* entryBox(const char* name, int maxLength);

// A box whose whole text is selected on focus, Enter moving on; of at most `maxLength`
// characters when one is given.
QLineEdit* fieldBox(const char* name, int maxLength = 0);
// The same, typed in upper case.
QLineEdit* upperFieldBox(const char* name, int maxLength = 0);

// ValidateDateTextBox on the box whenever it is left.
void checkDateOnLeave(Session& session, QLineEdit* box);

// An amount as the grids and boxes show it: "0.00".
QString shownAmount(double v);

}  // namespace postings_ui
}  // namespace tamvex
