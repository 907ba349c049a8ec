// The peak and latest margin screens, each registered for its menu key, and the login step of
// the daily penalty.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerPeakMarginScreens(MenuRegistry& registry);

}  // namespace tamvex
