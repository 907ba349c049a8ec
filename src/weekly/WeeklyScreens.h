// The screens of the weekly files in the program's menu.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerWeeklyScreens(MenuRegistry& registry);

}  // namespace tamvex
