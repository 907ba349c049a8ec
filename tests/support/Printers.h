// Readable test failures for the values the tests compare.
#pragma once

#include <ostream>

#include "platform/ui/Ui.h"

namespace tamvex {

inline void PrintTo(const Shown& m, std::ostream* os)
{
    *os << "{\"" << m.text.toStdString() << "\", \"" << m.title.toStdString() << "\", icon " << int(m.icon) << "}";
}

}  // namespace tamvex
