// The titles of the balance reporting screens' message boxes.
#pragma once

#include <QString>

namespace tamvex::balance {

inline QString validateTitle() { return QStringLiteral("Validate"); }
inline QString messageTitle() { return QStringLiteral("Message"); }

}  // namespace tamvex::balance
