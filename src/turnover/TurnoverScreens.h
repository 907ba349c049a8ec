// The brokerage, turnover and STPI screens, each registered for its menu key.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerTurnoverScreens(MenuRegistry& registry);

}  // namespace tamvex
