// The handler guard and the rights questions of every screen.
#pragma once

#include <QString>
#include <functional>

#include "core/shell/rights/MenuRights.h"

class QWidget;

namespace tamvex {

class Session;

namespace kit {

// Runs a handler: a Refusal is shown as a "Validate" message, any other error through
// ShowErrorMessage; the pointer is set back either way. False when it did not finish.
// A handler that wrote rows, or failed with an error, leaves one row in the run log
// (core/schema/shared_tables/RunLogTable.h): the user, this workstation, the window's title, the pressed
// button's caption, the key the run replaced last, the server's start and end, the rows
// written and "done", "error: <first line>" or "stopped". A handler guarded inside another
// counts in the outer one's row. A run log that cannot be written goes to the program log.
bool guarded(Session& session, const std::function<void()>& handler);

using Access = Right;

// Asks the session for the right on the menu entry; tells the user when it is missing
// ("You have no rights to add!" and the like, "Validate"), naming the right and the entry
// an administrator grants it on.
bool allowed(Session& session, const QString& menuKey, Access access);
inline bool allowed(Session& session, const char* menuKey, Access access)
{
    return allowed(session, QString::fromLatin1(menuKey), access);
}
// The same, for the import, posting and export screens' calls.
bool allowedToImport(Session& session, const QString& menuKey, Access access);

// The screen for a menu entry; nullptr (after telling the user) without the right to view.
template <class Screen>
QWidget* openWhenAllowed(Session& session, QWidget* parent, const char* menuKey)
{
    if (!allowed(session, menuKey, Access::View)) return nullptr;
    return new Screen(session, parent);
}

}  // namespace kit
}  // namespace tamvex
