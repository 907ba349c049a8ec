// The margin screens, each registered for its menu key.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerMarginScreens(MenuRegistry& registry);

}  // namespace tamvex
