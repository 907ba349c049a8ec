// The pay-in screens, each registered for its menu key.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerPayinScreens(MenuRegistry& registry);

}  // namespace tamvex
