// Where and how large a window opens: sized to its contents (its layout's size, and wide
// enough for every column of its grids), never larger than the available part of its
// screen, and centred on the window it was opened from.
//
// Every screen and secondary window is shown through showWindow(); a dialog that runs its
// own event loop calls fitWindow() before exec().
#pragma once

class QWidget;

namespace tamvex {

// Sizes and places the window as above (before it is first shown).
void fitWindow(QWidget* window);

// Shows the window: fitted the first time, later brought back to the front as the user left it.
void showWindow(QWidget* window);

// Shows a window opened from another screen: a window of its own, deleted when it closes.
void showNewWindow(QWidget* window);

}  // namespace tamvex
