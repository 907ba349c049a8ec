// The pieces the QZE screens share: the window, its rows of buttons over the report grid, the
// date box, a run under the busy pointer, Show's grid and the export of what it shows, the
// window of a menu entry.
#pragma once

#include <QBoxLayout>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <functional>
#include <initializer_list>
#include <type_traits>

#include "core/screen/HandlerGuard.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenTypes.h"
#include "core/screen/ShownChoices.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/WindowFit.h"

namespace tamvex {

class Result;

namespace qze {

// A button of the screen: its caption, object name, member and handler.
template <class Screen>
struct Button {
    const char* caption;
    const char* name;
    QPushButton*& made;
    void (Screen::*clicked)();
};

// The screen's buttons (Enter in a field presses none) at the end of `row`, then a stretch; in
// the order given, each kept in its member and clicking its handler.
template <class Screen>
void addButtons(Screen* screen, QBoxLayout* row, std::initializer_list<Button<std::type_identity_t<Screen>>> buttons)
{
    for (const auto& b : buttons) {
        b.made = screenButton(QString::fromUtf8(b.caption), b.name);
        row->addWidget(b.made);
        QObject::connect(b.made, &QPushButton::clicked, screen, b.clicked);
    }
    row->addStretch();
}

// The buttons at the end of `row`, with no stretch after them; in the order given, each kept
// in its member.
void addButtonsAlong(QBoxLayout* row, std::initializer_list<kit::ButtonSlot> buttons);

// The end of a report screen's layout: `row` under the rows of `top`, the report grid under
// it taking the rest of the height; Esc does what `exit` does; the window's first size.
template <class Screen>
ReportGrid* addGridUnder(Screen* screen, QBoxLayout* top, QBoxLayout* row, void (std::type_identity_t<Screen>::*exit)(),
                         QSize size, const char* gridName = "Grid1")
{
    top->addLayout(row);
    ReportGrid* grid = kit::addGrid(top, gridName);
    exitOnEscape(screen, [screen, exit] { (screen->*exit)(); });
    screen->resize(size);
    return grid;
}

// A dd-mm-yyyy box: at most 10 characters and 110 wide, the whole text selected on focus
// (unless `selectAll` is false); with `check`, ValidateDateTextBox when it is left. Enter
// stays in the box.
QLineEdit* dateBox(Session& session, const char* name, bool check, bool selectAll = true);

// Runs `work` under the handler guard with the busy pointer.
void runBusy(Session& session, const std::function<void()>& work);

// The grid filled from the rows, every column after the first fitted to its text; "No data found
// for <what>" when it has no data rows.
void showRows(Session& session, Result& rows, ReportGrid& grid, const QString& what);

// Under the handler guard, the grid's Excel export into the program folder when it `shows` what
// the boxes say; else a Refusal (`refusal`).
void exportGrid(Session& session, const ReportGrid& grid, bool shows, const QString& fileName, const QString& what,
                const QString& refusal = kit::showTheseChoicesText());

// The grid's Excel export into the program folder, when it still shows the boxes: "No data to
// export for <what>" before any Show; when `stillShown` says no, the boxes have changed since
// "Show" ("Validate").
void exportAsShown(Session& session, const ReportGrid& grid, bool anyShown, const std::function<bool()>& stillShown,
                   const QString& fileName, const QString& what);

}  // namespace qze
}  // namespace tamvex
