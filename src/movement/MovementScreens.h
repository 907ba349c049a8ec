// The stock movement and MTF posting screens, each registered for its menu key.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerMovementScreens(MenuRegistry& registry);

}  // namespace tamvex
