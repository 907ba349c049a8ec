// The installation's settings of outgoing HTTP requests (the SMS gateway).
#pragma once

#include "platform/io/Http.h"

namespace tamvex {
class Settings;

// Time-out Http/TimeoutSeconds of the installation settings; 30 when unset or not a
// positive number.
HttpOptions httpOptions(const Settings& settings);

}  // namespace tamvex
