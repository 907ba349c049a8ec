// The inspection register screens, each registered for its menu key.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerRegistersScreens(MenuRegistry& registry);

}  // namespace tamvex
