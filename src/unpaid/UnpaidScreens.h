// The unpaid securities screens, each registered for its menu key.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerUnpaidScreens(MenuRegistry& registry);

}  // namespace tamvex
