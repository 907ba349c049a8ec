// The beneficiary-to-client and bulk transfer screens, each registered for its menu key.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerTransfersScreens(MenuRegistry& registry);

}  // namespace tamvex
