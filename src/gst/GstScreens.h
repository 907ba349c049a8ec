// The GST numbering, GST register, HSN register and tax invoice screens, each registered for its menu key.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerGstScreens(MenuRegistry& registry);

}  // namespace tamvex
