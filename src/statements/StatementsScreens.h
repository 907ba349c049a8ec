// The NRI contract note, PMLA, client trade file and client mail screens, each registered for
// its menu key.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerStatementsScreens(MenuRegistry& registry);

}  // namespace tamvex
