// The "&Options" menu of the register screens, with Show (F8) and Exit.
#pragma once

class QAction;
class QMenuBar;

namespace tamvex::kit {

struct OptionsMenu {
    QAction* show;  // m_show, F8
    QAction* exit;  // m_exit
};
// Adds m_option "&Options" with m_show "Show" (F8) and m_exit "Exit" to the bar.
OptionsMenu addOptionsMenu(QMenuBar& bar);

}  // namespace tamvex::kit
