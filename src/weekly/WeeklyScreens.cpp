#include "weekly/WeeklyScreens.h"

#include "weekly/fin_bank/FinBankScreen.h"
#include "weekly/funds_securities/FundsSecuritiesScreens.h"
#include "weekly/statements/FinHoldScreen.h"

namespace tamvex {

void registerWeeklyScreens(MenuRegistry& registry)
{
    registerFundsSecuritiesScreens(registry);
    registerFinBankScreen(registry);
    registerStatementScreens(registry);
}

}  // namespace tamvex
