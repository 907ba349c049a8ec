// The exchange, clearing and bank file screens, each registered for its menu key.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerExchangeFilesScreens(MenuRegistry& registry);

}  // namespace tamvex
