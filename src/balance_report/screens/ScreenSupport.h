// What the balance reporting screens share: a handler's error report and the titles of
// their message boxes.
#pragma once

#include <QString>
#include <exception>

#include "core/session/ErrorMessage.h"

namespace tamvex::balance {

inline QString validateTitle() { return QStringLiteral("Validate"); }
inline QString messageTitle() { return QStringLiteral("Message"); }

// Runs a handler; an error ends it with the program's error report.
template <class F>
void guarded(Session& session, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        ShowErrorMessage(session, e);
    }
}

}  // namespace tamvex::balance
