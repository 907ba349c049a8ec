// A pledge screen's handler run with its errors shown through ShowErrorMessage.
#pragma once

#include <exception>

#include "core/session/ErrorMessage.h"

namespace tamvex::pledge {

template <class F>
void guarded(Session& session, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        ShowErrorMessage(session, e);
    }
}

}  // namespace tamvex::pledge
