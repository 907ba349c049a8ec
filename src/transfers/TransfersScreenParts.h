// What the transfer screens share: the rights questions and their messages.
#pragma once

#include "core/shell/rights/MenuRights.h"

class QWidget;

namespace tamvex {

class Session;

namespace transfers {

// The right to view the menu entry; "You have no right to view this screen!" ("Validate")
// without it.
bool mayView(Session& session, const char* menuKey);

// The right on the menu entry; "You have no right to <what> in this screen!" ("Validate")
// without it.
bool mayDo(Session& session, const char* menuKey, Right right, const char* what);

// The screen for the menu entry; nullptr (after telling the user) without the right to view.
template <class Screen>
QWidget* openWhenMayView(Session& session, QWidget* parent, const char* menuKey)
{
    if (!mayView(session, menuKey)) return nullptr;
    return new Screen(session, parent);
}

}  // namespace transfers
}  // namespace tamvex
