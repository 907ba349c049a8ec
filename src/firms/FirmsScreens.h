// The Zarvo and QZE firm menus' screens, each registered for its menu key.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerFirmsScreens(MenuRegistry& registry);

}  // namespace tamvex
