// What the peak margin and exchange file screens share: one window per import screen, and
// the row of buttons at the right.
#pragma once

#include <QPointer>
#include <QString>
#include <initializer_list>

#include "core/screen/HandlerGuard.h"
#include "core/screen/ScreenTypes.h"
#include "platform/ui/WindowFit.h"

namespace tamvex {

namespace peak {

// The screen `make` builds, one window at a time: an open one is brought to the front;
// nullptr (after "You have no rights to open this screen!") without the view right on
// `menuKey`.
template <class Screen, class Make>
QWidget* openImportOnce(Session& session, const QString& menuKey, QPointer<Screen>& open, Make make)
{
    if (open) {
        showWindow(open);
        return open;
    }
    if (!kit::allowedToImport(session, menuKey, kit::Access::View)) return nullptr;
    open = make();
    showNewWindow(open);
    return open;
}

// The same for a screen built from the session and its parent.
template <class Screen>
QWidget* openImportOnce(Session& session, QWidget* parent, const QString& menuKey, QPointer<Screen>& open)
{
    return openImportOnce(session, menuKey, open, [&session, parent] { return new Screen(session, parent); });
}

// A button of a row: its caption, its name and the screen's pointer that takes it.
struct RowButton {
    const char* caption;
    const char* name;
    QPushButton*& into;
};
// The screen's buttons (Enter in a field presses none) at the right end of `row`, after a
// stretch; in the order given.
void addButtonsRight(QBoxLayout* row, std::initializer_list<RowButton> buttons);

}  // namespace peak
}  // namespace tamvex
