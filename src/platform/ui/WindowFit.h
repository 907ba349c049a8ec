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

// Shows the window: owned by its parent's window and fitted the first time, later brought
// back to the front as the user left it.
void showWindow(QWidget* window);

// Makes the widget a window of its own that stays above the window it is opened from (its
// parent's window, the main window for a screen of the menu), with the title bar buttons of
// a main window; a dialog keeps its own.
void ownedWindow(QWidget* window);

// Shows a window opened from another screen: an owned window of its own, deleted when it closes.
void showNewWindow(QWidget* window);

}  // namespace tamvex
