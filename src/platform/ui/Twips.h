// Window measures kept in twips (1/1440 inch), turned into pixels at the screen's
// logical resolution.
#pragma once

#include <cmath>

class QWidget;

namespace tamvex {

inline int twipsToPixels(double twips, double dpi) { return int(std::lround(twips * dpi / 1440.0)); }
inline double pixelsToTwips(double pixels, double dpi) { return pixels * 1440.0 / dpi; }

// The logical resolution a widget is shown at (its screen's; 96 when there is none).
double screenDpiX(const QWidget* widget);
double screenDpiY(const QWidget* widget);

}  // namespace tamvex
