// Readable test failures for the values the tests compare.
#pragma once

#include <QString>
#include <ostream>

#include "platform/ui/Ui.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tamvex {

inline void PrintTo(const Shown& m, std::ostream* os)
{
    *os << "{\"" << m.text.toStdString() << "\", \"" << m.title.toStdString() << "\", icon " << int(m.icon) << "}";
}

}  // namespace tamvex
