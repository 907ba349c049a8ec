// What the weekly screens build alike: plain boxes and lists, the handler run that shows an
// error through ShowErrorMessage, and the screens' own rights messages.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "core/screen/ScreenTypes.h"
#include "core/shell/MenuRights.h"

namespace tamvex {

namespace weekly {

// A box named for its control; at most `maxLength` characters when given.
QLineEdit* box(const char* name, int maxLength = 0);

// An editable list that adds no typed text to its items.
QComboBox* listBox(const char* name);

// Runs a handler; an error goes to ShowErrorMessage, the pointer set back first.
void guarded(Session& session, const std::function<void()>& handler);

// The right on the menu entry; "You may not change this screen's data." ("Validate") without it.
bool mayChange(Session& session, const char* menuKey, Right right);

// The right to view the menu entry; "You may not view this screen." ("Validate") without it.
bool mayView(Session& session, const char* menuKey);

// The screen for the menu entry; nullptr (after telling the user) without the right to view.
template <class Screen>
QWidget* openWhenMayView(Session& session, QWidget* parent, const char* menuKey)
{
    if (!mayView(session, menuKey)) return nullptr;
    return new Screen(session, parent);
}

// The right on the menu entry; "You have no right to <what> on this screen." ("Validate")
// without it.
bool mayDo(Session& session, const QString& menuKey, Right right, const QString& what);

// The right to view the menu entry; "You have no right to view this screen." ("Validate")
// without it.
bool mayOpen(Session& session, const QString& menuKey);

// The screen for the menu entry after its Form_Load; nullptr (after telling the user)
// without the right to view. A Form_Load that throws leaves no screen behind.
template <class Screen>
QWidget* openLoaded(Session& session, QWidget* parent, const QString& menuKey)
{
    if (!mayOpen(session, menuKey)) return nullptr;
    auto screen = std::make_unique<Screen>(session, parent);
    screen->Form_Load();
    return screen.release();
}

}  // namespace weekly
}  // namespace tamvex
