#include "weekly/WeeklyScreens.h"

#include "weekly/fin_bank/FinBankScreen.h"
#include "weekly/funds_securities/FundsSecuritiesScreens.h"

namespace tamvex {

void registerWeeklyScreens(MenuRegistry& registry)
{
    registerFundsSecuritiesScreens(registry);
    registerFinBankScreen(registry);
}

}  // namespace tamvex
