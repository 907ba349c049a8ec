// A check run when a box is left.
#pragma once

#include <functional>

class QWidget;

namespace tamvex::kit {

// Calls `handler` when the box (or an editable combo box) loses the focus to another
// control of its window (not when a message box or another window takes it, nor when the
// window's Exit button does, so that Exit always closes). A handler that moves the focus
// itself is not called again meanwhile.
void onLeave(QWidget* box, std::function<void()> handler);

}  // namespace tamvex::kit
