// The building blocks that screens repeat: a date box, a code box, the From→To habit, a row
// of buttons, a captioned field, the report grid under them, a grid filled from a query, one window per menu
// entry.
//
//   auto* row = new QHBoxLayout;
//   Text1 = kit::dateBox(session_, "Text1");
//   row->addWidget(Text1);
//   kit::addButtons(row, {{Command5, "Show", "Command5"}, {Command6, "Export", "Command6"}, {Command2, "Exit", "Command2"}});
//   top->addLayout(row);
//   Grid1 = kit::addGrid(top, "Grid1");
#pragma once

#include <QPointer>
#include <QString>
#include <initializer_list>
#include <vector>

#include "core/screen/HandlerGuard.h"
#include "core/screen/ScreenTypes.h"
#include "platform/ui/WindowFit.h"

class QVBoxLayout;

namespace tamvex {

class Result;

namespace kit {

// A dd-mm-yyyy box: at most 10 characters, all selected on focus, Enter moves on; with
// `check`, ValidateDateTextBox when it is left. A width of 0 leaves the layout's width.
QLineEdit* dateBox(Session& session, const char* name, bool check = true, int width = 110);

// A code box: at most `maxLength` characters, typed in upper case.
QLineEdit* codeBox(const char* name, int maxLength = 10, int width = 120);

// The From→To habit: when `from` is left holding a dd-mm-yyyy date, `to` takes it, but only
// when `to` is empty, holds no date, or holds one before it (a later To is never cut).
void toFollowsFrom(QLineEdit* from, QLineEdit* to);
// The same rule applied once, for screens that call it from their own leave handler.
void followFrom(const QLineEdit* from, QLineEdit* to);

struct ButtonSpec {
    const char* caption;
    const char* name;
};
// The screen's buttons (Enter in a field presses none) at the end of `row`, then a stretch;
// in the order given.
std::vector<QPushButton*> addButtons(QBoxLayout* row, std::initializer_list<ButtonSpec> buttons);

// A button of the screen: the member it goes to, its caption and its object name.
struct ButtonSlot {
    QPushButton*& button;
    const char* caption;
    const char* name;
};
// The same, each button made into its member: addButtons(row, {{Command5, "Show", "Command5"}, ...}).
void addButtons(QBoxLayout* row, std::initializer_list<ButtonSlot> buttons);
// The buttons at the right end of `row`, after a stretch.
void addButtonsRight(QBoxLayout* row, std::initializer_list<ButtonSlot> buttons);
// The buttons at the right of a row of their own under the rows of `top`.
void addButtonRow(QBoxLayout* top, std::initializer_list<ButtonSlot> buttons);

// The buttons in a row of their own under the rows of `top`, sharing its whole width.
void addButtonLine(QBoxLayout* top, std::initializer_list<ButtonSlot> buttons);

// A tick box of the screen: the member it goes to, its caption and its object name.
struct CheckSlot {
    QCheckBox*& box;
    const char* caption;
    const char* name;
};
// The tick boxes at the end of `row`, in the order given.
void addChecks(QBoxLayout* row, std::initializer_list<CheckSlot> boxes);

// `caption` in the cell at (row, col) of `grid`, `field` in the next cell of the row.
void addCaptioned(QGridLayout* grid, int row, int col, const char* caption, QWidget* field);

struct CaptionedBox {
    const char* caption;
    QLineEdit* box;
};
// A report screen's one row under the rows of `top`: each box after its caption, then the
// buttons, the rest of the row empty; the report grid "Grid1" under it, taking the rest of
// the height.
ReportGrid* addReportRow(QBoxLayout* top, std::initializer_list<CaptionedBox> boxes, std::initializer_list<ButtonSlot> buttons);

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

// A new window of the screen at each call; nullptr (after telling the user) without the
// right to view.
template <class Screen>
Screen* openNew(Session& session, QWidget* parent, const QString& menuKey)
{
    if (!allowed(session, menuKey, Access::View)) return nullptr;
    auto* screen = new Screen(session, parent);
    showNewWindow(screen);
    return screen;
}

// openOnce, a window opened anew shown maximized.
template <class Screen>
QWidget* openOnceMaximized(Session& session, QWidget* parent, const char* menuKey, QPointer<Screen>& open)
{
    const bool opening = !open;
    QWidget* screen = openOnce(session, parent, menuKey, open);
    if (opening && screen) open->showMaximized();
    return screen;
}

// The screen as a window of its own, with its object name and title, deleted when closed.
void screenWindow(QWidget* screen, const char* name, const QString& title);
// The same, and the layout of the screen's rows.
QVBoxLayout* windowWithRows(QWidget* screen, const char* name, const QString& title);

}  // namespace kit
}  // namespace tamvex
