// The building blocks that screens repeat: a date box, a code box, the From→To habit, a row
// of buttons and the report grid under it, a grid filled from a query, one window per menu
// entry.
//
//   auto* row = new QHBoxLayout;
//   Text1 = kit::dateBox(session_, "Text1");
//   row->addWidget(Text1);
//   const auto b = kit::addButtons(row, {{"Show", "Command5"}, {"Export", "Command6"}, {"Exit", "Command2"}});
//   Command5 = b[0]; Command6 = b[1]; Command2 = b[2];
//   top->addLayout(row);
//   Grid1 = kit::addGrid(top, "Grid1");
#pragma once

#include <QPointer>
#include <QString>
#include <initializer_list>
#include <vector>

#include "core/screen/HandlerGuard.h"
#include "platform/ui/WindowFit.h"

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tamvex {

class ReportGrid;
class Result;
class Session;

namespace kit {

// A dd-mm-yyyy box: at most 10 characters, all selected on focus, Enter moves on; with
// `check`, ValidateDateTextBox when it is left. A width of 0 leaves the layout's width.
QLineEdit* dateBox(Session& session, const char* name, bool check = true, int width = 110);

// A code box: at most `maxLength` characters, typed in upper case.
QLineEdit* codeBox(const char* name, int maxLength = 10, int width = 120);

// The From→To habit: when `from` is left holding a dd-mm-yyyy date, `to` takes it.
void toFollowsFrom(QLineEdit* from, QLineEdit* to);

struct ButtonSpec {
    const char* caption;
    const char* name;
};
// The screen's buttons (Enter in a field presses none) at the end of `row`, then a stretch;
// in the order given.
std::vector<QPushButton*> addButtons(QBoxLayout* row, std::initializer_list<ButtonSpec> buttons);

// The report grid under the rows of `top`, taking the rest of the height.
ReportGrid* addGrid(QBoxLayout* top, const char* name = "Grid1");

// The grid filled from the rows, every column after the first fitted to its text.
void showRows(Result& rows, ReportGrid& grid);

// The screen of a menu entry, one window at a time: an open one is brought to the front;
// nullptr (after telling the user) without the right to view.
template <class Screen>
QWidget* openOnce(Session& session, QWidget* parent, const char* menuKey, QPointer<Screen>& open)
{
    if (open) {
        showWindow(open);
        return open;
    }
    if (!allowed(session, menuKey, Access::View)) return nullptr;
    open = new Screen(session, parent);
    showNewWindow(open);
    return open;
}

}  // namespace kit
}  // namespace tamvex
