// Opens a stock report screen once: a second menu pick brings the open window back to the
// front; a new window is made only when the user has the View right on the menu entry.
#pragma once

#include <QPointer>

#include "platform/ui/WindowFit.h"
#include "core/screen/ScreenSupport.h"

namespace tamvex::stock {

template <class Screen>
QWidget* openStockScreen(Session& session, QWidget* parent, const char* menuKey, QPointer<Screen>& open)
{
    if (open) {
        showWindow(open);
        return open;
    }
    if (!kit::allowed(session, menuKey, kit::Access::View)) return nullptr;
    open = new Screen(session, parent);
    showNewWindow(open);
    return open;
}

}  // namespace tamvex::stock
