// The screens of the daily collateral library, by menu entry.
#pragma once

namespace tamvex {

class MenuRegistry;

// "Daily Reporting" (daily_rep) and "Daily Reporting(65)" (dal_rep).
void registerDailyCollateralScreens(MenuRegistry& registry);

}  // namespace tamvex
