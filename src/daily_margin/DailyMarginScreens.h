// The daily margin screens, registered for their menu entries.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerDailyMarginScreens(MenuRegistry& registry);

}  // namespace tamvex
