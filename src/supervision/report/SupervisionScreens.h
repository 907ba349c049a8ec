// The screens of the supervision statement and its masters, by menu entry.
#pragma once

namespace tamvex {

class MenuRegistry;

// suprvrep, enh_his, misrep, coldet, prm and ached.
void registerSupervisionScreens(MenuRegistry& registry);

}  // namespace tamvex
