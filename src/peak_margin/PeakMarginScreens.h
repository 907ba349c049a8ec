// The peak and latest margin screens, each registered for its menu key.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerPeakMarginScreens(MenuRegistry& registry);

}  // namespace tamvex
