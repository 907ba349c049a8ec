// The pledge, unpledge, annexure, pledge valuation and pledge statement screens, each registered for its menu key.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerPledgeScreens(MenuRegistry& registry);

}  // namespace tamvex
