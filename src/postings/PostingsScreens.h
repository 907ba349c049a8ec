// The charge and settlement posting screens, each registered for its menu key.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerPostingsScreens(MenuRegistry& registry);

}  // namespace tamvex
