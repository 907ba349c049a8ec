// The screens of the weekly funds-and-securities balance in the program's menu.
#pragma once

namespace tamvex {

class MenuRegistry;

// "Fin Bal and Security Report" (menu "finsec"): the balance screen, which opens the
// ISIN-wise detail from its own menu.
void registerFundsSecuritiesScreens(MenuRegistry& registry);

}  // namespace tamvex
