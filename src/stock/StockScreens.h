// The stock ledger, statement, reconciliation, holding difference and stock report screens, each registered for its menu key.
#pragma once

namespace tamvex {

class MenuRegistry;

void registerStockScreens(MenuRegistry& registry);

}  // namespace tamvex
