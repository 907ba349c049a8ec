// The menu entries of the Export Reports screens.
#pragma once

namespace tamvex {

class MenuRegistry;

// Registers "PayIn PayOut/Holding Export" (the screen Reports).
void registerExportReportsScreens(MenuRegistry& registry);

}  // namespace tamvex
