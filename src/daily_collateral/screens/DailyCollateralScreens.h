// The screens of the daily collateral library, by menu entry.
#pragma once

namespace tamvex {

class MenuRegistry;

// "Daily Reporting" (daily_rep), "Daily Reporting(65)" (dal_rep) and "Client Colleteral EOD" (cl_eod)
// and "Margin_Imp(Vandu)" (mar_imp).
void registerDailyCollateralScreens(MenuRegistry& registry);

}  // namespace tamvex
