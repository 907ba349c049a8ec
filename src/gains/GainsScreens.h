// The MTF FIFO, MTF statement and MTF posting screens, each registered for its menu key.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerGainsScreens(MenuRegistry& registry);

}  // namespace tamvex
