// What the margin screens share in their layout.
#pragma once

#include <initializer_list>

class QHBoxLayout;
class QPushButton;

namespace tamvex::margin {

// The screen's buttons at the right of one row; none is a default button (Enter moves on).
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);

}  // namespace tamvex::margin
