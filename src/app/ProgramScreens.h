// Every screen of the program, registered for its menu key: the program and the test that
// opens each screen from its menu use this one list.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerProgramScreens(MenuRegistry& registry);

}  // namespace tamvex
