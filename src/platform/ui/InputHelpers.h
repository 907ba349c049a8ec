// Keyboard habits of the input fields: typed letters in upper case, Enter moving on as Tab
// does, the whole text selected on focus, one "*" per character in secret boxes.
#pragma once

#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace tamvex {

// Each typed character arrives in upper case (text set by the program is left as it is);
// for an editable combo box's line edit, as typed into the combo box.
void upperCaseInput(QWidget* field);

// Enter (Return or the keypad Enter) also sends a Tab, so the focus moves to the next
// control; the field still receives the Enter.
void enterAsTab(QWidget* field);

// Selects the whole text whenever the field gets the focus.
void selectAllOnFocus(QLineEdit* field);

// Puts the caret at the start of the text and selects all of it.
void SelectAllText(QLineEdit* field);

// Shows each character as "*".
void secretEcho(QLineEdit* field);

// Esc anywhere in the window does what the screen's "Exit(Esc)" does; with a list or menu open it closes that.
void exitOnEscape(QWidget* window, std::function<void()> exit);

// A screen's push button named for its control; Enter in a field never presses it.
QPushButton* screenButton(const QString& caption, const char* name);

// Gives a new control its object name and returns it.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace tamvex
