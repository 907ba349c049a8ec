// Small pieces the register screens share: the date box's lost-focus rewrite and the
// "&Options" menu with Show (F8) and Exit.
#pragma once

#include <QString>

class QAction;
class QLineEdit;
class QMenuBar;

namespace tamvex {
class Session;
}

namespace tamvex::registers {

// Leaving a date box: empty text is left alone; ddmmyy and ddmmyyyy become dd-mm-yyyy (also
// copied into `copyTo` when given); any other text shows `invalidText` ("Validate") and the
// focus goes back to the box. True when the box holds a date.
bool leaveDateBox(Session& session, QLineEdit& box, QLineEdit* copyTo, const QString& invalidText);

struct OptionsMenu {
    QAction* show;  // m_show, F8
    QAction* exit;  // m_exit
};
// Adds m_option "&Options" with m_show "Show" (F8) and m_exit "Exit" to the bar.
OptionsMenu addOptionsMenu(QMenuBar& bar);

}  // namespace tamvex::registers
