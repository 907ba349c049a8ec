// What the margin screens share in their layout.
#pragma once

#include <initializer_list>

class QDate;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace tamvex {
class Session;
}

namespace tamvex::margin {

// The screen's buttons at the right of one row; none is a default button (Enter moves on).
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);

// The date a box holds (dd-mm-yyyy, ddmmyy, ddmmyyyy); invalid when empty or no date.
QDate dateInBox(Session& session, const QLineEdit& box);

}  // namespace tamvex::margin
