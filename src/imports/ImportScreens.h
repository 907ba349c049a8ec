// The screens of the clearing and registration imports, by menu key.
#pragma once

namespace tamvex {

class MenuRegistry;

// "mg01im": the clearing import screen; "Api_f": the outside system's files.
void registerImportScreens(MenuRegistry& registry);

}  // namespace tamvex
