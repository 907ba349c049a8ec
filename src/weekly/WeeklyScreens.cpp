#include "weekly/WeeklyScreens.h"

#include "weekly/funds_securities/FundsSecuritiesScreens.h"

namespace tamvex {

void registerWeeklyScreens(MenuRegistry& registry) { registerFundsSecuritiesScreens(registry); }

}  // namespace tamvex
