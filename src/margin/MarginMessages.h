// The messages the margin runs show through the session's Ui.
#pragma once

#include <QString>

namespace tamvex {
class Session;
namespace margin {

// An information box titled "Validate": an input check refused the run.
void validateMessage(Session& session, const QString& text);

}  // namespace margin
}  // namespace tamvex
